#pragma once

#include "platform/base/message.h"
#include "platform/desktop/shared_segment.h"

// What messaging needs of the window table.
namespace desktop {

// 0 when there is no such window.
ProcessToken GetWindowOwner(WindowHandle window);
// The window has been told of the changes made to it, and what it publishes counts again.
void AcknowledgePlacement(WindowHandle window);

} // namespace desktop
