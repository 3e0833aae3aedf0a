/*
 * Declares the application class that supplies the MIDI player window to the file player
 * application.
 */
#pragma once

#include "fileplayer/file_app.h"

class CMidiApp : public CFilePlayerApp {
public:
    CMidiApp();

private:
    std::unique_ptr<CWnd> CreatePlayer() override;
};
