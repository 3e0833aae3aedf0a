/*
 * Carries out the system commands that no window handled: minimizing, dragging and the task list.
 * Other commands do nothing.
 */
#include "platform/ui/screen.h"
#include "platform/ui/window_state.h"
#include "platform/ui/x11.h"

#include <QTimer>

namespace ui {
namespace {

constexpr std::chrono::milliseconds kFollowPeriod{15};

// The window keeps its distance from the cursor for as long as the left button is held.
void FollowCursor(WindowHandle handle, Point grip)
{
    WindowState* const state = FindState(handle);
    if (!state || !state->visible || state->minimized || !x11::IsLeftButtonDown())
        return;
    state->object->MoveWindow(GetCursorPos() - grip);
    // Each step looks the handle up again, since the window may go in between; with the widget as
    // context, Qt drops the call if the widget dies first.
    QTimer::singleShot(kFollowPeriod, state->widget, [=] { FollowCursor(handle, grip); });
}

void ShowTaskList(const CWnd& window)
{
    const auto windows = x11::ListWindows();
    CMenu menu;
    // Ids start at 1 because 0 means a separator, or no choice; id 3 is therefore windows[2].
    int id = 0;
    for (const auto& listed : windows)
        menu.AppendMenu({++id, CMenu::WithoutMnemonics(listed.title)});
    if (const int chosen = id == 0 ? 0 : menu.Choose(window.GetWindowRect().TopLeft()))
        x11::Activate(windows[chosen - 1].id);
}

} // namespace

void DefSysCommand(CWnd& window, int command)
{
    switch (command) {
    case SC_MINIMIZE:
        return window.ShowWindow(SW_MINIMIZE);
    case SC_MOVE_BY_CAPTION:
        return FollowCursor(window.GetSafeHwnd(), window.ScreenToClient(GetCursorPos()));
    case SC_TASKLIST:
        return ShowTaskList(window);
    }
}

} // namespace ui
