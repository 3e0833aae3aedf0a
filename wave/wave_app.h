#pragma once

#include "shell/file/file_app.h"

class CWaveApp : public CFilePlayerApp {
public:
    CWaveApp();

private:
    CWnd* CreatePlayer() override;
};
