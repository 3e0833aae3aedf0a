#pragma once

#include "companions/qvctl/command.h"
#include "platform/base/message.h"
#include "platform/desktop/library.h"

// A remote controller: it keeps QVREMOTE loaded and carries out commands.
class Controller {
public:
    // The answer to a command with its arguments. Throws CommandError.
    std::string Run(const std::string& line);
    void CloseDownIfStarted();

private:
    std::string CallWithoutArguments(const std::string& command);
    std::string SetActivePlayer(const std::string& name);
    std::string GetActivePlayerName();

    template <class Function>
    Function& Export(const std::string& name) const
    {
        Function* function = m_library.Find<Function>(name);
        return function ? *function : throw CommandError("the coordination library cannot be loaded");
    }

    desktop::Library m_library{"qvremote.dll"};
    WindowHandle m_window = 0;
    bool m_started = false;
};
