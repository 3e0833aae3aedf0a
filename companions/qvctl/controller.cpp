/*
 * Turns one line of text into one call of an exported function and returns a printable answer. Run
 * splits the line, checks the argument count and hands over to a player command, to an export that
 * takes arguments, or to CallWithoutArguments. Failures leave as CommandError. The window and the
 * started flag last from one line to the next, so a later closedown can match an earlier startup.
 */
#include "companions/qvctl/controller.h"

#include "companions/qvctl/player_commands.h"
#include "coordination/qvremote.h"
#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"

#include <set>

namespace {

constexpr const char* kControllerClass = "QVCTL";

// The library's notices are for a controller with something to redraw.
void DiscardNotices()
{
    desktop::CollectMessages();
    while (desktop::TakeMessage()) {
    }
}

} // namespace

std::string Controller::Run(const std::string& line)
{
    // Emptying the queue before each command keeps notices from piling up over a long session.
    DiscardNotices();
    Arguments arguments = Split(line, " \t\r\n");
    if (arguments.empty())
        throw CommandError("no command");
    const std::string command = arguments.front();
    arguments.erase(arguments.begin());

    if (command == "post")
        return PostToPlayer(arguments);
    if (command == "status")
        return GetPlayerStatus(arguments);
    if (command == "setactiveplayer") {
        ExpectCount(arguments, 1, SIZE_MAX);
        // The name is cut from the line itself, not taken from the split words, because it may
        // hold blanks: "setactiveplayer Wave Player" loses its first 15 characters and, trimmed,
        // leaves "Wave Player".
        return SetActivePlayer(std::string(Trim(Trim(line).substr(command.size()))));
    }
    if (command == "changecolor") {
        ExpectCount(arguments, 1, 1);
        Export<decltype(CHANGECOLOR)>(command)(ToNumber(arguments[0]));
        return kDone;
    }
    if (command == "arrangeplayerfromplayer") {
        ExpectCount(arguments, 2, 2);
        return std::to_string(Export<decltype(ARRANGEPLAYERFROMPLAYER)>(command)(ToNumber(arguments[0]),
                                                                                 ToNumber(arguments[1])));
    }
    // Words after a command that takes none also end here, so "showall now" is reported as unknown
    // and shows nothing.
    if (!arguments.empty())
        throw CommandError("unknown command: " + std::string(Trim(line)));
    return CallWithoutArguments(command);
}

void Controller::CloseDownIfStarted()
{
    if (m_started)
        CallWithoutArguments("closedown");
}

std::string Controller::CallWithoutArguments(const std::string& command)
{
    if (command == "instackmode")
        return std::to_string(Export<decltype(INSTACKMODE)>(command)());
    if (command == "getactiveplayerid")
        return GetActivePlayerName();
    if (command == "startup") {
        if (m_window == 0)
            m_window = desktop::AddWindow(kControllerClass);
        Export<decltype(STARTUP)>(command)(m_window);
        // A failed lookup throws before this line, so there is then nothing to close down.
        m_started = true;
        return kDone;
    }

    const std::set<std::string> plain = {"closedown",   "showall",        "hideall",
                                         "dragplayers", "getplayerorder", "arrangeplayer"};
    if (!plain.contains(command))
        throw CommandError("unknown command: " + command);
    Export<void()>(command)();
    if (command == "closedown")
        m_started = false;
    return kDone;
}

std::string Controller::SetActivePlayer(const std::string& name)
{
    Export<decltype(SETACTIVEPLAYER)>("SetActivePlayer")(name);
    // Success is judged by reading the active name back; one that did not take effect differs and
    // becomes an error.
    return GetActivePlayerName() == name ? kDone : throw CommandError("not running: " + name);
}

std::string Controller::GetActivePlayerName()
{
    std::string name;
    Export<decltype(GETACTIVEPLAYERID)>("GetActivePlayerId")(&name);
    return name;
}
