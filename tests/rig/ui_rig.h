#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/loop.h"
#include "platform/ui/menu.h"

#include <deque>

namespace rig {

// Runs windows in the test's own process: no display, and a clock that only the test advances.
// Make it before the application object. Every operation returns when the program is idle again.
class UiRig : private ui::LoopDriver {
public:
    UiRig();
    ~UiRig() override;

    void Settle();
    void Advance(std::chrono::milliseconds time);

    // WM_MOUSEMOVE or a button message, at a point of the window's client area. `keys`: MK_SHIFT, MK_CONTROL.
    void Mouse(const CWnd& window, MessageId id, Point point, int keys = 0);
    // At the centre when no point is given.
    void Click(const CWnd& window, std::optional<Point> point = std::nullopt, int keys = 0);
    void DoubleClick(const CWnd& window, Point point);
    // To the control of the dialog that has the focus.
    void Key(const CWnd& dialog, int key, int modifiers = 0);
    void Type(const CWnd& dialog, const std::string& text);
    // What is on the screen for a top-level window.
    const CBitmap& Screenshot(const CWnd& window);

    // Each modal dialog, message box or menu that comes up takes the next of these. One that finds
    // none, or that its script leaves open, fails the test; so does a script that is never used.
    void ExpectDialog(std::function<void(CDialog&)> script);
    // A message box whose whole text is `text`.
    void ExpectBox(std::string text, int answer = IDOK);
    // Chooses the item whose text holds `text`.
    void ExpectMenu(std::string text);
    // For every dialog or box that finds no script waiting; it is called until that one is closed.
    void OnAnyDialog(std::function<void(CDialog&)> script) { m_anyDialog = std::move(script); }

private:
    ui::TimePoint Now() override { return m_now; }
    void Hold(std::chrono::milliseconds time) override { m_now += time; }
    void OnIdle() override;

    ui::TimePoint m_now;
    std::deque<std::function<void()>> m_scripts;
    std::function<void(CDialog&)> m_anyDialog;
    int m_buttons = 0;
};

} // namespace rig
