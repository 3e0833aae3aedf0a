/*
 * Declares the file player application whose window is a CWavePlayer.
 */
#pragma once

#include "fileplayer/file_app.h"

class CWaveApp : public CFilePlayerApp {
public:
    CWaveApp();

private:
    std::unique_ptr<CWnd> CreatePlayer() override;
};
