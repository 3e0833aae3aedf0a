/*
 * Feeds key and mouse input into the toolkit's widgets as synchronous Qt events, and answers
 * whatever modal window comes up from a queue of scripts. An input method sends its events and
 * then calls Settle, which runs the loop until no work is left or a turn limit is reached. A modal
 * window opened by an event keeps that call from returning, so its script must be queued before
 * the input that opens it. The loop calls back into OnIdle, which takes the scripts in the order
 * they were queued.
 */
#include "tests/rig/ui_rig.h"

#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolkit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <gmock/gmock.h>

// The font and toolkit libraries keep caches until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libexpat\n";
}

namespace rig {
namespace {

// Far more than any chain of messages that ends.
constexpr int kMostTurns = 20;

Qt::KeyboardModifiers ToModifiers(int keys)
{
    return (keys & MK_SHIFT ? Qt::ShiftModifier : Qt::NoModifier) |
           (keys & MK_CONTROL ? Qt::ControlModifier : Qt::NoModifier) |
           (keys & MK_ALT ? Qt::AltModifier : Qt::NoModifier);
}

// Letters and digits pass through unchanged, since both sides number them by their ASCII capitals:
// 'A' is 0x41 in each. Another named key needs an entry in the table.
int ToQtKey(int key)
{
    static const std::map<int, int> named{{VK_TAB, Qt::Key_Tab},       {VK_RETURN, Qt::Key_Return},
                                          {VK_ESCAPE, Qt::Key_Escape}, {VK_END, Qt::Key_End},
                                          {VK_HOME, Qt::Key_Home},     {VK_LEFT, Qt::Key_Left},
                                          {VK_UP, Qt::Key_Up},         {VK_RIGHT, Qt::Key_Right},
                                          {VK_DOWN, Qt::Key_Down},     {VK_DELETE, Qt::Key_Delete}};
    return named.contains(key) ? named.at(key) : key;
}

void SendKey(const CWnd& dialog, int key, int modifiers, const QString& text)
{
    const WindowHandle handle = dialog.GetSafeHwnd();
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // Looked up afresh for each event, because the press may close the window; the release is
        // then dropped.
        if (WindowState* state = ui::FindState(handle)) {
            QWidget* const frame = state->TopLevel().widget;
            QKeyEvent event(type, key, ToModifiers(modifiers), text);
            QApplication::sendEvent(frame->focusWidget() ? frame->focusWidget() : frame, &event);
        }
    }
}

} // namespace

UiRig::UiRig()
{
    ui::SetLoopDriver(this);
    ui::StartToolkit();
}

UiRig::~UiRig()
{
    EXPECT_TRUE(m_scripts.empty()) << "an expected dialog, box or menu never came up";
    ui::ResetLoop();
    ui::StopToolkit();
    ui::SetLoopDriver(nullptr);
}

void UiRig::Settle()
{
    // The limit ends the loop even when messages keep posting new ones.
    for (int turn = 0; turn < kMostTurns && ui::RunTurn(); ++turn) {
    }
}

void UiRig::Advance(std::chrono::milliseconds time)
{
    const ui::TimePoint end = m_now + time;
    // Time moves from timer to timer, so each fires at its own moment. With a timer due at 30 ms,
    // advancing by 100 ms stops at 30, settles, then goes on to 100. The clamp keeps an overdue
    // timer from turning the clock back and a later one from passing the end.
    for (Settle(); m_now < end; Settle())
        m_now = std::clamp(ui::GetNextTimer().value_or(end), m_now, end);
}

void UiRig::Mouse(const CWnd& window, MessageId id, Point point, int keys)
{
    if (!window.IsWindow())
        return;
    const bool right = id == WM_RBUTTONDOWN || id == WM_RBUTTONUP;
    const bool up = id == WM_LBUTTONUP || id == WM_RBUTTONUP;
    const Qt::MouseButton button = id == WM_MOUSEMOVE ? Qt::NoButton
                                   : right            ? Qt::RightButton
                                                      : Qt::LeftButton;
    // Qt expects the buttons held after the event: left down gives 1, right down then 3, left up
    // then 2. A move changes nothing.
    m_buttons = up ? m_buttons & ~button : m_buttons | button;
    const QEvent::Type type = id == WM_MOUSEMOVE       ? QEvent::MouseMove
                              : id == WM_LBUTTONDBLCLK ? QEvent::MouseButtonDblClick
                              : up                     ? QEvent::MouseButtonRelease
                                                       : QEvent::MouseButtonPress;

    // The event goes to the window's own widget wherever it points, as it does under a held button.
    WindowState& state = window.State();
    QWidget* widget = state.widget ? state.widget : state.TopLevel().widget;
    if (auto* viewport = widget->findChild<QWidget*>("qt_scrollarea_viewport", Qt::FindDirectChildrenOnly))
        widget = viewport;
    // A window without a widget of its own is reached through its top-level widget, so the point
    // is shifted: (5, 8) in a window at (20, 30) becomes (25, 38).
    const QPoint local = ui::ToQt(state.widget ? point : point + state.Origin());
    ui::NoteCursor(state.TopLevel().handle, window.ClientToScreen(point));
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, Qt::MouseButtons(m_buttons),
                      ToModifiers(keys));
    QApplication::sendEvent(widget, &event);
    Settle();
}

void UiRig::Click(const CWnd& window, std::optional<Point> point, int keys)
{
    const Rect client = window.GetClientRect();
    // Only the mark and the text of a radio button can be clicked.
    const int x = window.GetKind() == ControlKind::RadioButton ? 5 : client.right / 2;
    // The press may destroy the window, so the handle decides whether the release is still sent.
    const WindowHandle handle = window.GetSafeHwnd();
    for (const MessageId id : {WM_LBUTTONDOWN, WM_LBUTTONUP})
        if (CWnd::FromHandle(handle))
            Mouse(window, id, point.value_or(Point{x, client.bottom / 2}), keys);
    // A skipped release would otherwise leave the button held for later mouse events.
    m_buttons = 0;
}

void UiRig::DoubleClick(const CWnd& window, Point point)
{
    // Gives the full sequence of down, up, double-click, up. The CWnd object must outlive the
    // first click.
    Click(window, point);
    Mouse(window, WM_LBUTTONDBLCLK, point);
    Mouse(window, WM_LBUTTONUP, point);
}

void UiRig::Key(const CWnd& dialog, int key, int modifiers)
{
    SendKey(dialog, ToQtKey(key), modifiers, {});
    Settle();
}

void UiRig::Type(const CWnd& dialog, const std::string& text)
{
    // The key is the capital and the text the letter as typed: 'a' sends key 0x41 with text "a".
    // Shift is not reported for capitals.
    for (const QChar letter : ui::ToQt(text))
        SendKey(dialog, letter.toUpper().unicode(), 0, letter);
    Settle();
}

const CBitmap& UiRig::Screenshot(const CWnd& window)
{
    Settle();
    return window.State().TopLevel().surface;
}

void UiRig::ExpectDialog(std::function<void(CDialog&)> script)
{
    m_scripts.push_back([script = std::move(script)] {
        ASSERT_FALSE(ui::ModalStack().empty()) << "a menu came up in place of a dialog";
        script(static_cast<CDialog&>(*ui::ModalStack().back()));
    });
}

void UiRig::ExpectBox(std::string text, int answer)
{
    ExpectDialog([text = std::move(text), answer](CDialog& box) {
        ASSERT_TRUE(box.FindDlgItem(IDC_MESSAGETEXT) && box.FindDlgItem(answer))
            << "not the box for: " << text;
        // A wrong text fails the test but still lets the answer below be sent, so the box does not
        // stay open.
        EXPECT_EQ(box.GetDlgItem(IDC_MESSAGETEXT).GetWindowText(), text);
        box.SendMessage(WM_COMMAND, answer);
    });
}

void UiRig::ExpectMenu(std::string text)
{
    m_scripts.push_back([text = std::move(text)] {
        auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no menu for: " << text;
        // Hidden before the action runs, since that may open a dialog whose idle turn would find
        // this menu still up.
        menu->hide();
        for (QAction* action : menu->actions())
            if (action->isEnabled() && action->text().contains(ui::ToQt(text)))
                return action->trigger();
        ADD_FAILURE() << "no enabled menu item: " << text;
    });
}

void UiRig::OnIdle()
{
    const auto front = [] {
        return ui::ModalStack().empty() ? nullptr : static_cast<CDialog*>(ui::ModalStack().back());
    };
    if (!m_scripts.empty()) {
        // Taken off the queue before it runs: a script that opens another dialog re-enters OnIdle,
        // which must find the next one.
        const auto script = std::move(m_scripts.front());
        m_scripts.pop_front();
        return script();
    }
    if (QWidget* menu = QApplication::activePopupWidget()) {
        ADD_FAILURE() << "a menu is up";
        return menu->hide();
    }
    if (!front())
        return PostQuitMessage();
    if (m_anyDialog)
        return m_anyDialog(*front());
    const CWnd* const text = front()->FindDlgItem(IDC_MESSAGETEXT);
    ADD_FAILURE() << "a dialog is up: " << (text ? text : front())->GetWindowText();
    // Cancelled so that the modal loop ends and the test can go on to report its failure.
    front()->EndDialog(IDCANCEL);
}

} // namespace rig
