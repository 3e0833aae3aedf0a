#pragma once

// What Qt cannot ask of the X server. Without one, these do nothing.

#include <cstdint>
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

} // namespace x11
