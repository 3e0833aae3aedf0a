#pragma once

// What Qt cannot ask of the X server. Without one, these do nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace x11 {

struct DesktopWindow {
    std::uint32_t id;
    std::string title;
};

bool IsConnectionLost();
bool IsLeftButtonDown();
// Asks as a task list does, which window managers do not take for a theft of the focus. With no
// window manager to ask, the window is raised and given the keyboard directly.
void Activate(std::uint32_t window);
std::vector<DesktopWindow> ListWindows();
// Asks that the window be put directly under another one, which is not a wish for the keyboard. With
// no window manager to ask, or one that would put the window under all the others, both are raised,
// the other one last.
void PlaceBelow(std::uint32_t window, std::uint32_t above);
// Asks that the window be raised, as a pager asks: not a wish for the keyboard, and not refused to a
// program that the user is not working in.
void Raise(std::uint32_t window);
// Whether the window manager is xfwm4, whose switching lists windows in the order in which they last
// had the keyboard, and picks a window that a dialog holds back only to give the dialog the keyboard.
// A window that had the keyboard before its dialog came up stays ahead of the other programs there.
bool ListsWindowsByKeyboardHistory();
// Tells the window manager that a dialog holds the window back, or no longer does. The window manager
// is not to offer the window the keyboard. While the dialog has the keyboard, the window is told that
// it takes none, so that the switching from the dialog passes over it to the other programs; while
// another program has the keyboard, the switching or a task list may come to the window, which passes
// it on to its dialog.
void HoldBack(std::uint32_t window, bool held, bool dialogActive = false);
// Tells of each press of a mouse button, with the window pressed, before the toolkit takes it: the
// toolkit drops a press on a window that a dialog holds back. A turn of the wheel is not told of.
void WatchPresses(std::function<void(std::uint32_t window)> pressed);
// Keeps from the toolkit the requests to activate a window for which this is true. The toolkit asks
// the window manager to activate a window that was clicked, and takes the request that it hears for
// the window's activation, whichever window the window manager activates.
void KeepActivationRequests(std::function<bool(std::uint32_t window)> kept);

// What the window manager says of a top-level window as it stands when read: its WM_STATE, and
// _NET_WM_STATE_HIDDEN where the window manager keeps that. Unknown where it says nothing of it, as
// when no window manager runs, or where the two do not agree, as they do not for a moment while it
// changes them one after the other.
enum class Shown { Unknown, Normal, Minimized };
Shown ReadShown(std::uint32_t window);
// The number of a request sent now, which does nothing: whatever the window manager does in answer
// to a request sent before it is told of with a number no lower.
std::uint32_t MarkRequests();
// Tells of each change of a window's WM_STATE or _NET_WM_STATE, with the number of the last request
// that the server had handled when it was made, before the toolkit takes it.
void WatchShown(std::function<void(std::uint32_t window, bool wmState, std::uint32_t handled)> changed);

} // namespace x11
