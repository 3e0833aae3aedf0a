#pragma once

#include "platform/base/unique_fd.h"
#include "platform/desktop/shared_segment.h"

#include <optional>
#include <string>
#include <string_view>

// Each process that has a window in the table listens on a socket in the runtime folder. A message
// is one packet on a connection of its own: the kernel then keeps a long run of them in order, also
// after the sender has gone, and a sender that waits for a reply sees the receiver die.
// Nothing here blocks, and a connection to another user is refused.
namespace desktop {

UniqueFd Listen();
// The oldest connection that waits.
UniqueFd Accept(const UniqueFd& listener);
UniqueFd Connect(ProcessToken process);
// The same for any other socket of the runtime folder, by its file name.
UniqueFd Listen(const std::string& name);
UniqueFd Connect(const std::string& name);

bool WritePacket(const UniqueFd& connection, std::string_view packet);
// Nothing while none has come; an empty one when none will.
std::optional<std::string> ReadPacket(const UniqueFd& connection);

} // namespace desktop
