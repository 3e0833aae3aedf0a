#pragma once

#include "platform/base/message.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

class CWnd;

// What a control tells its parent in WM_COMMAND's lParam. A menu or an accelerator tells BN_CLICKED.
enum Notification { BN_CLICKED, LBN_SELCHANGE, LBN_DBLCLK, LBN_KILLFOCUS, CBN_SELCHANGE, EN_KILLFOCUS };

struct MessageEntry {
    MessageId id;
    // For commands: the range of ids, and the notification.
    std::optional<std::pair<int, int>> commands;
    Notification notification;
    std::function<Reply(CWnd&, const Message&)> handler;
};

// A class's handlers, searched before those of its base.
struct MessageMap {
    const MessageMap* base;
    std::vector<MessageEntry> entries;
};

// A handler is a member of the window that takes nothing or the message, and returns nothing, a
// number or a Reply.
template <class Class, class Result, class... Argument>
MessageEntry On(MessageId id, Result (Class::*handler)(Argument...))
{
    return {id, std::nullopt, BN_CLICKED, [handler](CWnd& window, const Message& message) -> Reply {
                const auto call = [&] {
                    return (dynamic_cast<Class&>(window).*handler)(static_cast<Argument>(message)...);
                };
                if constexpr (std::is_void_v<Result>)
                    return call(), Reply{};
                else
                    return Reply{call()};
            }};
}

inline MessageEntry ForCommands(MessageEntry entry, int first, int last,
                                Notification notification = BN_CLICKED)
{
    entry.commands = {first, last};
    entry.notification = notification;
    return entry;
}

MessageEntry OnCommand(int id, auto handler)
{
    return ForCommands(On(WM_COMMAND, handler), id, id);
}

MessageEntry OnCommands(int first, int last, auto handler)
{
    return ForCommands(On(WM_COMMAND, handler), first, last);
}

MessageEntry OnNotify(int id, Notification notification, auto handler)
{
    return ForCommands(On(WM_COMMAND, handler), id, id, notification);
}

MessageEntry OnSysCommand(int id, auto handler)
{
    return ForCommands(On(WM_SYSCOMMAND, handler), id, id);
}
