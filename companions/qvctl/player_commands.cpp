/*
 * Serves the commands that address one player by a short name: one posts it a message, the other
 * questions it through a CControlProxy. The window is looked up anew for each command, so a
 * restarted player is found again. A bad word, a player that is not running and one that does not
 * answer each become a CommandError with its own text.
 */
#include "companions/qvctl/player_commands.h"

#include "coordination/control_proxy.h"
#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"
#include "protocol/player_messages.h"

#include <cstdio>
#include <map>

namespace {

WindowHandle FindPlayer(const std::string& name)
{
    const std::map<std::string, const char*> classes = {
        {"wave", kWavePlayerClass}, {"midi", kMidiPlayerClass}, {"cd", kCdPlayerClass}};
    if (!classes.contains(name))
        throw CommandError("unknown player: " + name);
    const WindowHandle window = desktop::FindWindow(classes.at(name));
    return window != 0 ? window : throw CommandError("not running: " + name);
}

MessageId FindMessage(const std::string& name)
{
    const std::map<std::string, MessageId> messages = {
        {"PM_ACTIVATE", PM_ACTIVATE},
        {"PM_REFRESH", PM_REFRESH},
        {"PM_COLORCHANGED", PM_COLORCHANGED},
        {"PM_SHOWDIALOG", PM_SHOWDIALOG},
        {"PM_PLAYLIST", PM_PLAYLIST},
        {"PM_STOP", PM_STOP},
        {"PM_PLAY", PM_PLAY},
        {"PM_PAUSE", PM_PAUSE},
        {"PM_RECORD", PM_RECORD},
        {"PM_EJECT", PM_EJECT},
        {"PM_SKIPBACKWARD", PM_SKIPBACKWARD},
        {"PM_REWIND", PM_REWIND},
        {"PM_FASTFORWARD", PM_FASTFORWARD},
        {"PM_SKIPFORWARD", PM_SKIPFORWARD},
        {"PM_GOTOTRACK", PM_GOTOTRACK},
        {"PM_VOLUMEDOWN", PM_VOLUMEDOWN},
        {"PM_VOLUMEUP", PM_VOLUMEUP},
    };
    return messages.contains(name) ? messages.at(name) : throw CommandError("unknown message: " + name);
}

// A file's name may hold anything.
std::string AsField(std::string text)
{
    // Tabs part the fields of a status and a line break ends it, so either one inside a text would
    // mislead a reader.
    for (char& c : text)
        c = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    return text;
}

std::string AsMask(std::int64_t value)
{
    // Room for ten characters and the closing zero. The cast keeps the low 32 bits: 5 gives
    // 0x00000005 and -1 gives 0xFFFFFFFF.
    char text[sizeof "0xFFFFFFFF"];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

} // namespace

std::string PostToPlayer(const Arguments& arguments)
{
    ExpectCount(arguments, 2, 3);
    // Checked before the player is looked for, so a misspelt message is reported even when the
    // player is not running.
    const MessageId id = FindMessage(arguments[1]);
    const int parameter = arguments.size() > 2 ? ToNumber(arguments[2]) : 0;
    if (!desktop::PostMessage(FindPlayer(arguments[0]), id, parameter))
        throw CommandError("not answering: " + arguments[0]);
    return kDone;
}

std::string GetPlayerStatus(const Arguments& arguments)
{
    ExpectCount(arguments, 1, 1);
    const CControlProxy player(FindPlayer(arguments[0]));
    // The proxy's getters replace a missing answer with a default, which would look like a real
    // status; Ask shows the difference. The first silence throws, so no partial line is returned.
    const auto ask = [&](ControlSlot slot) {
        const auto reply = player.Ask(slot);
        return reply ? *reply : throw CommandError("not answering: " + arguments[0]);
    };
    std::string status = std::to_string(ask(ControlSlot::GetDisplayIcon).value);
    status += '\t' + AsField(ask(ControlSlot::GetDisplayText1).text);
    status += '\t' + AsField(ask(ControlSlot::GetDisplayText2).text);
    return status + '\t' + AsMask(ask(ControlSlot::GetCapabilities).value);
}
