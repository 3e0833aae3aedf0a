#include "platform/ui/frame_widget.h"

#include "platform/ui/input.h"
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/x11.h"

#include <QPaintEvent>
#include <QPainter>
#include <utility>

namespace ui {
namespace {

constexpr std::chrono::milliseconds kSettlingTime{300};

Qt::WindowFlags FlagsOf(FrameKind kind)
{
    if (kind == FrameKind::Main)
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
               Qt::WindowCloseButtonHint;
    return kind == FrameKind::Dialog ? Qt::Dialog : Qt::ToolTip | Qt::WindowTransparentForInput;
}

// The toolkit keeps a press on a window that a dialog holds back from that window's widget.
void WatchPresses()
{
    static const bool watching = [] {
        x11::WatchPresses([](std::uint32_t window) {
            if (auto* frame = dynamic_cast<FrameWidget*>(QWidget::find(window)))
                frame->ActivateDialog();
        });
        // The window manager gives the keyboard to a dialog that holds its window back, or it is
        // passed on: the toolkit is not to take the window for the active one all the same.
        x11::KeepActivationRequests([](std::uint32_t window) {
            const auto* frame = dynamic_cast<FrameWidget*>(QWidget::find(window));
            return frame && frame->IsHeldBack();
        });
        x11::WatchShown([](std::uint32_t window, bool wmState, std::uint32_t handled) {
            if (auto* frame = dynamic_cast<FrameWidget*>(QWidget::find(window)))
                frame->OnShownChanged(wmState, handled);
        });
        return true;
    }();
    static_cast<void>(watching);
}

} // namespace

FrameWidget::FrameWidget(WindowHandle window, QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags), m_window(window)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_settling.setSingleShot(true);
    connect(&m_settling, &QTimer::timeout, this, &FrameWidget::FollowWindowManager);
}

void FrameWidget::ExpectReports()
{
    m_settling.start(kSettlingTime);
}

void FrameWidget::AskedToShow(bool minimized)
{
    // A state that the program takes on from the window manager asks nothing of it.
    if (std::exchange(m_carryingOut, false)) {
        m_asked = false;
        return;
    }
    // Marked before the state is read: a change that the read does not see is told of after the mark.
    m_askedAt = x11::MarkRequests();
    const x11::Shown wanted = minimized ? x11::Shown::Minimized : x11::Shown::Normal;
    m_asked = x11::ReadShown(static_cast<std::uint32_t>(internalWinId())) != wanted;
}

// A window manager that has changed WM_STATE since the request has answered it, whatever it did: it
// may have restored the window as soon as it had minimised it, before either was read.
void FrameWidget::OnShownChanged(bool wmState, std::uint32_t handled)
{
    if (wmState && static_cast<std::int32_t>(handled - m_askedAt) >= 0)
        m_asked = false;
    FollowState();
}

bool FrameWidget::IsOvertaken(bool minimized)
{
    const bool following = m_following == minimized;
    m_following.reset();
    const x11::Shown shown =
        following ? x11::ReadShown(static_cast<std::uint32_t>(internalWinId())) : x11::Shown::Unknown;
    if (shown == x11::Shown::Unknown || shown == (minimized ? x11::Shown::Minimized : x11::Shown::Normal)) {
        m_carryingOut = following;
        return false;
    }
    m_carryingOut = false;
    QTimer::singleShot(0, this, &FrameWidget::FollowState);
    return true;
}

bool FrameWidget::IsMinimizedByWindowManager()
{
    const WindowState* const state = FindState(m_window);
    const bool ours = state && state->minimized;
    const x11::Shown shown = x11::ReadShown(static_cast<std::uint32_t>(internalWinId()));
    if (shown == (ours ? x11::Shown::Minimized : x11::Shown::Normal))
        m_asked = false;
    return m_asked || shown == x11::Shown::Unknown ? ours : shown == x11::Shown::Minimized;
}

bool FrameWidget::event(QEvent* event)
{
    WindowState* const state = FindState(m_window);
    if (!state)
        return QWidget::event(event);
    if (auto message = ToMessage(*event)) {
        // A key that the control with the focus has passed on was handled there already.
        const bool passedOn = !event->isPointerEvent() && focusWidget() && focusWidget() != this;
        if (!passedOn)
            QueueInput(*state, *message);
        return true;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        return event->accept(), true;
    case QEvent::Close:
        state->object->PostMessage(WM_CLOSE);
        return event->ignore(), true;
    case QEvent::Leave:
        if (!GetLoopDriver())
            NoteCursor(0, FromQt(QCursor::pos()));
        break;
    case QEvent::WindowActivate:
        if (!GetLoopDriver() && !HeldBackBy(*state))
            SetActive(*state, true);
        else
            ActivateDialog();
        TellHeldBackOwners(*state, true);
        break;
    case QEvent::WindowDeactivate:
        if (!GetLoopDriver())
            SetActive(*state, false);
        TellHeldBackOwners(*state, false);
        break;
    case QEvent::Move:
        if (event->spontaneous() && !m_settling.isActive())
            FollowWindowManager();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Whether a dialog that holds its owners back has the keyboard decides whether the window manager's
// switching may come to them: to the owner, and to the windows that own it in turn, when dialogs
// nest.
void FrameWidget::TellHeldBackOwners(const WindowState& dialog, bool active)
{
    const auto ownerOf = [](const WindowState& window) {
        return window.owner ? FindState(window.owner) : nullptr;
    };
    for (const WindowState* owner = ownerOf(dialog); owner; owner = ownerOf(*owner))
        if (owner->widget && !owner->parent && HeldBackBy(*owner) == dialog.object)
            x11::HoldBack(static_cast<std::uint32_t>(owner->widget->internalWinId()), true, active);
}

bool FrameWidget::IsHeldBack() const
{
    const WindowState* const state = FindState(m_window);
    return state && HeldBackBy(*state);
}

// A window that a dialog holds back is never the active one, whoever gives it the keyboard: its
// activation would tell the player that it is in use, and a stacked player then brings up every
// player's box. Whatever gives it the keyboard gives it to its own dialog, where the answer is
// awaited: a click, which the window manager may leave with the window, or which it does not see at
// all when it gives the keyboard to the window under the mouse; the window manager's own switching,
// its task list or its restore of the window, when it does not give the keyboard to the dialog itself.
// The window manager activates the clicked window before the press arrives, so the dialog is
// activated after it.
void FrameWidget::ActivateDialog() const
{
    const WindowState* const state = FindState(m_window);
    const CWnd* const dialog = state && !GetLoopDriver() ? HeldBackBy(*state) : nullptr;
    if (!dialog)
        return;
    const WindowHandle handle = dialog->GetSafeHwnd();
    QTimer::singleShot(0, [handle] {
        if (CWnd* const popup = CWnd::FromHandle(handle))
            popup->BringWindowToTop();
    });
}

void FrameWidget::paintEvent(QPaintEvent* event)
{
    if (const WindowState* state = FindState(m_window))
        QPainter(this).drawImage(event->rect(), ViewOf(state->surface, QImage::Format_RGB32), event->rect());
}

bool FrameWidget::FollowState()
{
    WindowState* const state = FindState(m_window);
    if (!state || !state->visible || GetLoopDriver())
        return false;
    const bool minimized = IsMinimizedByWindowManager();
    if (minimized == state->minimized)
        return true;
    // A dialog goes and comes with its owner.
    if (m_window == MainWindow()) {
        m_following = minimized;
        state->object->PostMessage(WM_SYSCOMMAND, minimized ? SC_MINIMIZE : SC_RESTORE);
    }
    if (!minimized)
        ActivateDialog();
    return false;
}

void FrameWidget::FollowWindowManager()
{
    if (!FollowState())
        return;
    WindowState& state = *FindState(m_window);
    if (!state.minimized) {
        state.rect = Rect::At(FromQt(geometry().topLeft()), state.rect.GetSize());
        Publish(state);
    }
}

void CreateFrame(WindowState& state, FrameKind kind, Rect rect, CWnd* owner, const char* className)
{
    StartToolkit();
    WatchPresses();
    Register(state, className);
    state.owner = owner ? owner->GetSafeHwnd() : 0;
    state.widget = new FrameWidget(state.handle, owner ? owner->State().widget : nullptr, FlagsOf(kind));
    state.rect = rect;
    state.object->ResizeWindow(rect.GetSize());
    state.object->MoveWindow(rect.TopLeft());
}

} // namespace ui
