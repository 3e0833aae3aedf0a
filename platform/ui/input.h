#pragma once

// Mouse and keys on their way from the toolkit to a window. Private to the window layer.

#include "platform/ui/window_state.h"

class QEvent;

namespace ui {

// The message for a mouse or key event; its point is in the coordinates of the event's widget.
std::optional<Message> ToMessage(const QEvent& event);

// Input for a top-level window waits here, and finds its control only when it is taken: the
// capture and the focus may change until then.
void QueueInput(WindowState& topLevel, Message message);
bool HasInput();
// The oldest input, or the oldest only when it is for `window`.
std::optional<Message> TakeInput(WindowHandle window = 0);
void NoteCursor(WindowHandle over, Point screen);

} // namespace ui
