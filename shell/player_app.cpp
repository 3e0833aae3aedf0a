/*
 * Loads the strings and images that the players share and hands a second launch over to the copy
 * already running.
 */
#include "shell/player_app.h"

#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"
#include "protocol/player_messages.h"
#include "shell/images.h"
#include "shell/strings.h"

CPlayerApp::CPlayerApp(std::string name, const std::string& profileName, std::string operand)
    : CWinApp(std::move(name), profileName, std::move(operand))
{
    AddShellStrings();
    AddShellImages();
}

WindowHandle CPlayerApp::ActivateRunningCopy(const char* className)
{
    const WindowHandle running = desktop::FindOrClaimWindow(className);
    // Posted, not sent, so this launch does not wait for the other copy to respond.
    if (running)
        desktop::PostMessage(running, PM_ACTIVATE);
    return running;
}
