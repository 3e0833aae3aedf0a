#pragma once

#include "platform/base/message.h"

#include <chrono>
#include <functional>
#include <optional>

// This process's queue of posted messages, and the way to the queues of other processes.
// PostMessage may be called on any thread, everything else only on the program's own.
namespace desktop {

// First in, first out; never blocks. False when the window is another process's and cannot be reached.
// Another process accepts only WM_ACTIVATE, WM_CLOSE, the commands, WM_PLACEMENTCHANGED and ids from WM_USER
// up.
bool PostMessage(Message message);
bool PostMessage(WindowHandle window, MessageId id, std::int64_t wParam = 0, std::int64_t lParam = 0);

// Queues the message in another process and waits for its reply. Gives up as soon as that process
// has died, and after `patience`. To a window of this process it is only posted, and has no reply.
std::optional<Reply> SendMessage(const Message& message, std::chrono::milliseconds patience);
// Answers a message that has a reply token; does nothing for any other, or a second time.
void ReplyTo(const Message& message, const Reply& reply);

// Takes in what other processes have sent, and returns how many messages now wait.
std::size_t CollectMessages();
// The oldest waiting message, or the oldest that is wanted. `wanted` must not post.
std::optional<Message> TakeMessage();
std::optional<Message> TakeMessage(const std::function<bool(const Message&)>& wanted);
// Becomes readable when a message is posted or arrives; CollectMessages clears it.
int GetWakeDescriptor();

} // namespace desktop
