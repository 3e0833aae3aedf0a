#pragma once

#include "platform/base/message.h"

#include <optional>
#include <string>
#include <string_view>

// Messages and replies as they travel between processes.
namespace desktop {

constexpr std::size_t kLargestPacket = 65536;

// Only the kind of reply token travels: a decoded message has 1 when its sender waits, else 0.
std::string EncodeMessage(const Message& message);
// Nothing for a malformed packet, or for a message that no other process has any business sending.
std::optional<Message> DecodeMessage(std::string_view packet);

std::string EncodeReply(const Reply& reply);
std::optional<Reply> DecodeReply(std::string_view packet);

} // namespace desktop
