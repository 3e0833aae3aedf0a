#pragma once

#include "platform/base/message.h"

#include <optional>
#include <string_view>

// The table of main windows that all of a user's processes share. Nothing here waits on another
// process, and the entries of a process that has died are gone.
namespace desktop {

// Handles from here up are private to a process and never in the table.
constexpr WindowHandle kFirstPrivateWindow = 0x8000;

struct WindowPlacement {
    // On the screen. A minimized window keeps the rectangle that it will be restored to.
    Rect rect;
    bool visible = false;
    bool minimized = false;
};

// The window of the class, or 0.
WindowHandle FindWindow(std::string_view className);
// As FindWindow, but when there is none this process gets the class in the same step, so of two
// launches only one sees 0. The other's messages wait until this one has made its window.
WindowHandle FindOrClaimWindow(std::string_view className);

// Enters a window of this process, taking up a claim on the class. 0 when the table cannot be had.
WindowHandle AddWindow(std::string_view className);
void RemoveWindow(WindowHandle window);
// For the window's own process. A move or hiding whose WM_PLACEMENTCHANGED it has not yet taken
// from its queue stays in force.
void PublishPlacement(WindowHandle window, const WindowPlacement& placement);

std::optional<WindowPlacement> GetPlacement(WindowHandle window);

// For any process: the table changes at once, and the window is posted WM_PLACEMENTCHANGED.
void MoveAndRaiseWindow(WindowHandle window, Point topLeft);
void HideWindow(WindowHandle window);

} // namespace desktop
