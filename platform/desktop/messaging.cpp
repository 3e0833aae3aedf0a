#include "platform/desktop/messaging.h"

#include "platform/desktop/mailbox.h"
#include "platform/desktop/packet.h"
#include "platform/desktop/socket.h"
#include "platform/desktop/window_owner.h"

#include <poll.h>

namespace desktop {
namespace {

// The connection that carried the message, or none.
UniqueFd Deliver(const Message& message)
{
    const ProcessToken owner = GetWindowOwner(message.window);
    UniqueFd connection = owner != 0 ? Connect(owner) : UniqueFd();
    return connection && WritePacket(connection, EncodeMessage(message)) ? std::move(connection) : UniqueFd();
}

std::optional<Reply> AwaitReply(const UniqueFd& connection, std::chrono::milliseconds patience)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    for (;;) {
        if (const auto packet = ReadPacket(connection))
            return DecodeReply(*packet);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd readable{.fd = connection.Get(), .events = POLLIN};
        poll(&readable, 1, static_cast<int>(left));
    }
}

} // namespace

bool PostMessage(Message message)
{
    message.replyToken = 0;
    if (!Mailbox::Get().IsLocal(message.window))
        return static_cast<bool>(Deliver(message));
    Mailbox::Get().Post(std::move(message));
    return true;
}

bool PostMessage(WindowHandle window, MessageId id, std::int64_t wParam, std::int64_t lParam)
{
    return PostMessage({.window = window, .id = id, .wParam = wParam, .lParam = lParam});
}

std::optional<Reply> SendMessage(const Message& message, std::chrono::milliseconds patience)
{
    if (Mailbox::Get().IsLocal(message.window)) {
        // Nobody would answer while we wait.
        PostMessage(message);
        return std::nullopt;
    }
    Message question = message;
    question.replyToken = 1;
    const UniqueFd connection = Deliver(question);
    return connection ? AwaitReply(connection, patience) : std::nullopt;
}

void ReplyTo(const Message& message, const Reply& reply)
{
    Mailbox::Get().Answer(message.replyToken, reply);
}

std::size_t CollectMessages()
{
    return Mailbox::Get().Collect();
}

std::optional<Message> TakeMessage()
{
    return TakeMessage([](const Message&) { return true; });
}

std::optional<Message> TakeMessage(const std::function<bool(const Message&)>& wanted)
{
    auto message = Mailbox::Get().Take(wanted);
    if (message && message->id == WM_PLACEMENTCHANGED)
        AcknowledgePlacement(message->window);
    return message;
}

int GetWakeDescriptor()
{
    return Mailbox::Get().GetWakeDescriptor();
}

} // namespace desktop
