#pragma once

#include "platform/ui/application.h"

// The start of any player: one copy runs, and a later launch hands over to it.
class CPlayerApp : public CWinApp {
protected:
    CPlayerApp(std::string name, const std::string& profileName, std::string operand = {});

    // Brings the running copy forward and returns its window; 0 when this launch is the one to run.
    static WindowHandle ActivateRunningCopy(const char* className);
};
