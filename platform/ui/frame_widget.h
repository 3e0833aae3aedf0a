#pragma once

#include "platform/ui/window_state.h"

#include <QTimer>

namespace ui {

// The toolkit's side of a top-level window: shows its surface and reports what happens to it.
class FrameWidget : public QWidget {
public:
    FrameWidget(WindowHandle window, QWidget* owner, Qt::WindowFlags flags);

    // The program has just moved or shown the window. The window manager's reports of where it is lag
    // behind that, so for a moment they are not taken for the user's doing.
    void ExpectReports();
    // The program has asked the window manager to show or to minimise the window. Until
    // the window manager has done so, or has changed the window's state since, what it says of the
    // window is what it said before the request, which is not taken for the user's doing.
    void AskedToShow(bool minimized);
    // The program shows or minimises the window as the window manager said it was. Whether the window
    // manager has changed the window's state again since, so that the program is not to ask for the
    // older state; it then follows the newer one in turn.
    bool IsOvertaken(bool minimized);
    bool IsHeldBack() const;
    // A window that a dialog holds back activates the dialog: a mouse button was pressed on it, which
    // the toolkit may keep from the widget, or it was given the keyboard or restored.
    void ActivateDialog() const;
    // The window manager has changed the window's WM_STATE, or its _NET_WM_STATE, before the server
    // handled the request of this number.
    void OnShownChanged(bool wmState, std::uint32_t handled);

private:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void FollowWindowManager();
    // Whether the window's state is the one that the window manager says; otherwise the program is
    // told to take it on.
    bool FollowState();
    // What the window manager says of the window's state, once it has answered the program's last
    // request; otherwise the program's own idea.
    bool IsMinimizedByWindowManager();
    static void TellHeldBackOwners(const WindowState& dialog, bool active);

    WindowHandle m_window;
    QTimer m_settling;
    // Whether a request is still unanswered, and the number from which the answer is told of.
    bool m_asked = false;
    std::uint32_t m_askedAt = 0;
    // The state that the program was told to follow, until it does.
    std::optional<bool> m_following;
    // Whether the program is taking on that state now, having found it still the window manager's.
    bool m_carryingOut = false;
};

} // namespace ui
