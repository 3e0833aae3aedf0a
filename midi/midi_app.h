#pragma once

#include "shell/file/file_app.h"

class CMidiApp : public CFilePlayerApp {
public:
    CMidiApp();

private:
    CWnd* CreatePlayer() override;
};
