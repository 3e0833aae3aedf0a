#pragma once

#include "platform/ui/window_state.h"

#include <QTimer>

namespace ui {

// The toolkit's side of a top-level window: shows its surface and reports what happens to it.
class FrameWidget : public QWidget {
public:
    FrameWidget(WindowHandle window, QWidget* owner, Qt::WindowFlags flags);

    // The program has just moved, shown or minimized the window. The window manager's reports lag
    // behind that, so for a moment they are not taken for the user's doing.
    void ExpectReports();
    bool IsHeldBack() const;
    // A window that a dialog holds back activates the dialog: a mouse button was pressed on it, which
    // the toolkit may keep from the widget, or it was given the keyboard or restored.
    void ActivateDialog() const;

private:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void FollowWindowManager();
    static void TellHeldBackOwners(const WindowState& dialog, bool active);

    WindowHandle m_window;
    QTimer m_settling;
};

} // namespace ui
