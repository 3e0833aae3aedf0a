#pragma once

#include "shell/player_app.h"

// The start of a file player: the file on the command line goes to whichever copy runs.
class CFilePlayerApp : public CPlayerApp {
protected:
    CFilePlayerApp(const std::string& name, const char* className);

    virtual std::unique_ptr<CWnd> CreatePlayer() = 0;

private:
    bool InitInstance() override;

    const char* m_className;
};
