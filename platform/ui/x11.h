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
// Asks as a task list does, which window managers do not take for a theft of the focus.
void Activate(std::uint32_t window);
std::vector<DesktopWindow> ListWindows();
// Asks that the window be put directly under another one, which is not a wish for the keyboard.
void PlaceBelow(std::uint32_t window, std::uint32_t above);
// Tells the window manager whether the window takes the keyboard. One that does not is passed over
// by the window manager's own switching, and a click on it leaves the keyboard where it is.
void TakeKeyboard(std::uint32_t window, bool takes);
// Tells of each press of a mouse button, with the window pressed, before the toolkit takes it: the
// toolkit drops a press on a window that a dialog holds back. A turn of the wheel is not told of.
void WatchPresses(std::function<void(std::uint32_t window)> pressed);

} // namespace x11
