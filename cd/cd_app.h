/*
 * Declares the application object, which allows one running CD player.
 */
#pragma once

#include "shell/player_app.h"

class CCdApp : public CPlayerApp {
public:
    CCdApp();

private:
    bool InitInstance() override;
};
