// Mouse and keys, from the toolkit's events to the window layer's messages. Input is queued per
// process and taken by the loop after the posted messages, so a posted command is always handled
// before a click that came after it. The panels draw their own controls and get their input here
// whole; the standard controls (lists, edits, combos) are the toolkit's widgets, and a filter puts
// their input through the dialog's message map before the widget sees it. Also focus, capture and
// the cursor.

#include "platform/ui/input.h"

#include "platform/gdi/resources.h"
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"

#include <QApplication>
#include <QKeyEvent>

#include <deque>

namespace ui {
namespace {

// Mouse points in here are on the screen.
std::deque<Message> g_input;
// One window in the whole process can hold the capture. It is kept as a handle and looked up at
// each use; 0 means nobody has it.
WindowHandle g_capture = 0;

bool IsKey(const Message& message)
{
    return message.id == WM_KEYDOWN || message.id == WM_KEYUP;
}

int ToModifiers(const QInputEvent& event)
{
    const auto held = event.modifiers();
    return (held & Qt::ShiftModifier ? MK_SHIFT : 0) | (held & Qt::ControlModifier ? MK_CONTROL : 0) |
           (held & Qt::AltModifier ? MK_ALT : 0);
}

// Qt numbers letters and digits by their upper-case characters, so those pass unchanged. Shift+Tab
// arrives as Key_Backtab and becomes VK_TAB, told apart by MK_SHIFT. A key with no match gives 0,
// and ToMessage still makes a message of it.
int ToKey(int key)
{
    static constexpr std::pair<int, int> named[] = {
        {Qt::Key_Tab, VK_TAB},      {Qt::Key_Backtab, VK_TAB},   {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
        {Qt::Key_End, VK_END},      {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},        {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Delete, VK_DELETE}};
    for (const auto& [from, to] : named)
        if (key == from)
            return to;
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ? key : 0;
}

std::optional<Message> FromMouse(const QMouseEvent& event, MessageId left, MessageId right)
{
    const bool move = event.type() == QEvent::MouseMove;
    // A move has no button of its own, so it must get past this test; it then takes the `left` id,
    // which ToMessage makes the same as `right`. Other buttons yield no message.
    if (!move && event.button() != Qt::LeftButton && event.button() != Qt::RightButton)
        return std::nullopt;
    // Qt's buttons() tells what is still down after the event, so the release of a lone left
    // button carries no MK_LBUTTON.
    const int buttons = (event.buttons() & Qt::LeftButton ? MK_LBUTTON : 0) |
                        (event.buttons() & Qt::RightButton ? MK_RBUTTON : 0);
    const QPointF at = event.position();
    // The point is rounded down, not towards zero: -0.5 becomes -1 and stays outside the left
    // edge, where a plain cast would make it 0.
    return Message{.id = event.button() == Qt::RightButton ? right : left,
                   .wParam = buttons | ToModifiers(event),
                   .point = {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))}};
}

// Controls with a widget of their own are left out, as ControlFilter handles their mouse. Over a
// hidden or disabled control the search goes on, and may end at the top-level window.
bool TakesMouse(const WindowState& control)
{
    const bool drawn = control.kind == ControlKind::OwnerDrawButton || control.kind == ControlKind::Custom;
    return drawn && control.visible && control.enabled;
}

// Null means that the input is to be dropped, as for a disabled window, even when something holds
// the capture. Otherwise keys go to the focus and the mouse to the capture holder, then to the
// first child under the point, and what is left to the top-level window itself.
WindowState* FindTarget(const Message& input)
{
    WindowState* const top = FindState(input.window);
    if (!top || !top->enabled)
        return nullptr;
    if (WindowState* holder = FindState(IsKey(input) ? top->focus : g_capture))
        return holder;
    // A child's rect is relative to the window's corner: with the window at (100, 50), the screen
    // point (130, 70) is tested as (30, 20).
    for (WindowState* control : top->children)
        if (!IsKey(input) && TakesMouse(*control) &&
            control->rect.Contains(input.point - top->rect.TopLeft()))
            return control;
    return top;
}

QCursor MakeCursor(int cursor, qreal scale)
{
    if (cursor == IDC_ICON)
        return Qt::ClosedHandCursor;
    const CBitmap picture = LoadImage(cursor);
    if (picture.IsEmpty())
        return Qt::ArrowCursor;
    const QImage image = ViewOf(picture);
    // The hot spot must grow with the picture: at scale 1.5, (4, 6) becomes (6, 9).
    const QPoint spot = ToQt(GetHotSpot(cursor)) * scale;
    // At scale 1, scaled() returns an image that shares the first one's pixels; copy() gives the
    // cursor its own.
    return QCursor(QPixmap::fromImage(image.scaled(image.size() * scale).copy()), spot.x(), spot.y());
}

// Puts a standard control's input through the window layer before its widget gets it.
class ControlFilter : public QObject {
public:
    // The widget is the filter's parent and deletes it. The control is held by handle, since
    // handling a message may destroy it.
    ControlFilter(QWidget* widget, WindowHandle control) : QObject(widget), m_control(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Mnemonics are the dialog's business, not the widgets' own.
        if (event->type() == QEvent::ShortcutOverride)
            return event->accept(), true;
        std::optional<Message> message = ToMessage(*event);
        if (!message)
            return false;
        event->accept();

        // Commands posted earlier go first, as they do for queued input. They may destroy the
        // control or the widget, or bring up a dialog, so the control is looked up afterwards and
        // the loop count compared.
        const QPointer<QObject> alive(watched);
        const unsigned loops = CountLoops();
        DispatchPosted();
        WindowState* control = FindState(m_control);
        // Input that a dialog has overtaken is stale.
        if (!control || loops != CountLoops() || !control->parent->enabled)
            return true;
        // The focus moves before the press is dispatched, so its handler already finds the control
        // focused.
        if (message->id == WM_LBUTTONDOWN)
            control->object->SetFocus();
        message->window = m_control;
        // Cleared for each message, so the widget gets the event only if handling this one sets
        // the flag.
        control->passToWidget = false;
        TranslateAndDispatch(*message);
        control = FindState(m_control);
        // True stops the event here. It has to be true when the widget has died, or the toolkit
        // would go on to deliver to it.
        return !alive || !control || !control->passToWidget;
    }

private:
    WindowHandle m_control;
};

} // namespace

std::optional<Message> ToMessage(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        const bool down = event.type() == QEvent::KeyPress;
        // The toolkit sends a release with each repeat of a held key; without this test one long
        // press would look like many short ones.
        if (!down && key.isAutoRepeat())
            return std::nullopt;
        return Message{0, down ? WM_KEYDOWN : WM_KEYUP, ToKey(key.key()), ToModifiers(key)};
    }
    case QEvent::MouseMove:
        return FromMouse(static_cast<const QMouseEvent&>(event), WM_MOUSEMOVE, WM_MOUSEMOVE);
    case QEvent::MouseButtonPress:
        return FromMouse(static_cast<const QMouseEvent&>(event), WM_LBUTTONDOWN, WM_RBUTTONDOWN);
    case QEvent::MouseButtonDblClick:
        return FromMouse(static_cast<const QMouseEvent&>(event), WM_LBUTTONDBLCLK, WM_RBUTTONDOWN);
    case QEvent::MouseButtonRelease:
        return FromMouse(static_cast<const QMouseEvent&>(event), WM_LBUTTONUP, WM_RBUTTONUP);
    default:
        return std::nullopt;
    }
}

void QueueInput(WindowState& topLevel, Message message)
{
    message.window = topLevel.handle;
    // Only standard controls know double clicks.
    if (message.id == WM_LBUTTONDBLCLK)
        message.id = WM_LBUTTONDOWN;
    if (!IsKey(message)) {
        // Tested while the point is still in client coordinates; the next line turns it into a
        // screen point, which stays right if the window moves before the input is taken.
        const bool inside = topLevel.object->GetClientRect().Contains(message.point);
        message.point = topLevel.object->ClientToScreen(message.point);
        NoteCursor(inside ? topLevel.handle : 0, message.point);
    }
    g_input.push_back(std::move(message));
}

bool HasInput()
{
    return !g_input.empty();
}

// The target is worked out anew for the input at the head of the queue. With a `window` given,
// input for another target, or for none, stays there and ends the search, so nothing is taken out
// of order. Without one, input that has no target is thrown away and the next is tried.
std::optional<Message> TakeInput(WindowHandle window)
{
    while (!g_input.empty()) {
        WindowState* const target = FindTarget(g_input.front());
        if (window != 0 && (!target || target->handle != window))
            break;
        Message message = std::move(g_input.front());
        g_input.pop_front();
        if (!target)
            continue;
        message.window = target->handle;
        if (!IsKey(message)) {
            message.point = target->object->ScreenToClient(message.point);
            ShowCursorOf(*target);
        }
        return message;
    }
    return std::nullopt;
}

void AttachWidget(WindowState& control, QWidget* widget, QWidget* mouseArea)
{
    control.widget = widget;
    // setParent hides the widget and moves it to the parent's corner, so the geometry and
    // visibility are set after it.
    widget->setParent(control.parent->widget);
    widget->setGeometry(ToQt(control.rect));
    // The toolkit is not to move the focus on a click or Tab; SetFocusTo does that and keeps
    // `focus` in step.
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setContextMenuPolicy(Qt::PreventContextMenu);
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->setEnabled(control.enabled);
    widget->setVisible(control.visible);
    auto* const filter = new ControlFilter(widget, control.handle);
    widget->installEventFilter(filter);
    // A scrolling widget gets its mouse events on an inner area, so the same filter watches both.
    if (mouseArea)
        mouseArea->installEventFilter(filter);
}

void ShowCursorOf(WindowState& state)
{
    QWidget* const widget = state.widget ? state.widget : state.TopLevel().widget;
    constexpr const char* shown = "shownCursor";
    // Controls without a widget share the top-level one, so the cursor shown is noted on the
    // widget, not on the control. This also spares building the picture anew at each mouse move.
    if (!widget || widget->property(shown) == state.cursor)
        return;
    widget->setProperty(shown, state.cursor);
    widget->setCursor(MakeCursor(state.cursor, widget->devicePixelRatioF()));
}

void SetFocusTo(WindowState& topLevel, WindowState* control)
{
    const WindowHandle to = control ? control->handle : 0;
    // The new focus is stored before anybody is told, so handlers see it. If the loser's
    // WM_KILLFOCUS handler moves the focus on to a third control, the test below keeps `control`
    // from getting a late WM_SETFOCUS.
    const WindowHandle from = std::exchange(topLevel.focus, to);
    if (from == to)
        return;
    (control && control->widget ? control->widget : topLevel.widget)->setFocus(Qt::OtherFocusReason);
    if (CWnd* loser = CWnd::FromHandle(from))
        loser->SendMessage(WM_KILLFOCUS);
    if (control && topLevel.focus == to)
        control->object->SendMessage(WM_SETFOCUS);
}

void DropInput(WindowState& state)
{
    WindowState* const holder = FindState(g_capture);
    if (holder && (holder == &state || holder->parent == &state)) {
        // Released first, so the WM_CAPTURELOST handler finds no capture. A direct child's capture
        // is given up along with the window's own.
        holder->object->ReleaseCapture();
        holder->object->SendMessage(WM_CAPTURELOST);
    }
    if (state.object->HasFocus())
        SetFocusTo(*state.parent, nullptr);
}

} // namespace ui

void CWnd::SetFocus()
{
    // A top-level window passes null, which takes the focus from its controls and gives the
    // keyboard to the window itself.
    if (IsWindow() && m_state->enabled)
        ui::SetFocusTo(m_state->TopLevel(), m_state->parent ? m_state.get() : nullptr);
}

bool CWnd::HasFocus() const
{
    return IsWindow() && m_state->parent && m_state->parent->focus == m_state->handle;
}

CWnd* CWnd::GetFocus() const
{
    return FromHandle(m_state->TopLevel().focus);
}

void CWnd::SetCapture()
{
    if (!IsWindow())
        return;
    CWnd* const previous = GetCapture();
    // Stored before the previous holder is told, so GetCapture already names the new one in its
    // handler.
    ui::g_capture = m_state->handle;
    if (previous && previous != this)
        previous->SendMessage(WM_CAPTURELOST);
    // While a button is down, the display server sends us the mouse by itself.
    if (QApplication::mouseButtons() == Qt::NoButton && !ui::GetLoopDriver())
        m_state->TopLevel().widget->grabMouse();
}

void CWnd::ReleaseCapture()
{
    // A window that has lost the capture meanwhile must not take it from the new holder.
    if (GetCapture() != this)
        return;
    ui::g_capture = 0;
    m_state->TopLevel().widget->releaseMouse();
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(ui::g_capture);
}

void CWnd::SetCursor(int cursor)
{
    // A control without a widget only notes its cursor; TakeInput shows it at the next mouse input
    // for that control.
    m_state->cursor = cursor;
    if (m_state->widget)
        ui::ShowCursorOf(*m_state);
}
