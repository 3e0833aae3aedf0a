#include "platform/desktop/window_table.h"
#include "platform/gdi/resources.h"
#include "platform/ui/frame_widget.h"
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/x11.h"

#include <QApplication>
#include <QIcon>

namespace ui {
namespace {

WindowHandle g_active = 0;

void InvalidateFocusMark(WindowHandle window)
{
    if (const WindowState* state = FindState(window))
        if (CWnd* control = CWnd::FromHandle(state->focus))
            control->Invalidate();
}

void ShowControl(WindowState& control, bool show)
{
    if (show == control.visible)
        return;
    if (!show)
        DropInput(control);
    control.visible = show;
    if (control.widget)
        control.widget->setVisible(show);
    else
        control.parent->object->InvalidateRect(control.rect);
}

// Maps or unmaps the window as its state says, and asks for the state unless told not to.
void MapFrame(WindowState& state, bool ask, bool afterDialog = false)
{
    auto& frame = state.As<FrameWidget>();
    frame.setVisible(state.visible);
    if (state.visible && ask)
        frame.AskedToShow(state.minimized);
    // The toolkit hints afresh that a window it maps takes the keyboard. One mapped after the dialog
    // that its program's start brought up over it says from the first that it takes none while the
    // dialog has the keyboard, so that it never has it.
    if (state.visible && !state.enabled) {
        const CWnd* const holder = afterDialog ? HeldBackBy(state) : nullptr;
        x11::HoldBack(static_cast<std::uint32_t>(frame.internalWinId()), true, holder && holder->IsActive());
    }
}

void ShowFrame(WindowState& state, bool visible, bool minimized)
{
    auto& frame = state.As<FrameWidget>();
    const bool appears = visible && !minimized && (!state.visible || state.minimized);
    const bool resized = minimized != state.minimized;
    // A window manager that has already undone what it did is not asked to do it again.
    const bool overtaken = visible && resized && frame.IsOvertaken(minimized);
    if (!visible || minimized)
        DropInput(state);
    state.visible = visible;
    state.minimized = minimized;
    Publish(state);
    frame.ExpectReports();
    if (!overtaken)
        frame.setWindowState(minimized ? Qt::WindowMinimized : Qt::WindowNoState);
    if (appears)
        frame.setGeometry(ToQt(state.rect));
    // Under xfwm4, a program's own window that comes up for the first time is mapped only once the
    // loop has nothing left to do, after any dialog that the program's start brings up over it. Xfwm4
    // gives a new window the keyboard as it maps it, and a window that had the keyboard before its
    // dialog came up would stay ahead of the other programs in its switching: from the dialog, the
    // switching would pick the window and come back to the dialog. Mapped after its dialog, the window
    // is passed over to the dialog and never has the keyboard itself. Other window managers place a
    // dialog whose owner is not on screen yet on their own, so there the window is mapped at once.
    // A window that a dialog already holds back is mapped at once, to be passed over to it.
    if (visible && !state.owner && state.enabled && !frame.testAttribute(Qt::WA_WState_ExplicitShowHide) &&
        !GetLoopDriver() && x11::ListsWindowsByKeyboardHistory()) {
        // The window exists at once, for the dialogs that name it as their owner.
        frame.winId();
        WhenIdle([handle = state.handle] {
            if (WindowState* const shown = FindState(handle); shown && shown->visible)
                MapFrame(*shown, true, true);
        });
    } else {
        MapFrame(state, !overtaken);
    }
    // Without a window manager to do it, as in tests, a window is active from when it appears.
    if (GetLoopDriver() && frame.windowType() != Qt::ToolTip)
        SetActive(state, visible && !minimized);
    if (resized)
        state.object->SendMessage(WM_SIZE, minimized ? SIZE_MINIMIZED : SIZE_RESTORED);
}

} // namespace

void Publish(const WindowState& state)
{
    if (state.handle != 0 && state.handle < desktop::kFirstPrivateWindow)
        desktop::PublishPlacement(state.handle, {state.rect, state.visible, state.minimized});
}

void ApplyTablePlacement(WindowState& state, bool raise)
{
    const auto placement = desktop::GetPlacement(state.handle);
    if (!placement)
        return;
    if (state.visible && !placement->visible)
        state.object->ShowWindow(SW_HIDE);
    if (placement->rect != state.rect)
        state.object->MoveWindow(placement->rect.TopLeft());
    if (!raise || !state.visible)
        return;
    // IceWM takes a raise for a wish for the keyboard, and its switching would then stop at a window
    // that its dialog holds back, which cannot take it. Its dialog is raised in its place, and the
    // window is put directly under the dialog; Openbox would put it at the bottom, so there it is
    // raised, and the dialog after it. Mutter raises a window of another program than the active one
    // only as a pager asks.
    const CWnd* const holder = HeldBackBy(state);
    const WindowState* const dialog = holder ? FindState(holder->GetSafeHwnd()) : nullptr;
    if (!dialog || !dialog->widget)
        return state.widget->raise();
    const auto dialogId = static_cast<std::uint32_t>(dialog->widget->internalWinId());
    x11::Raise(dialogId);
    x11::PlaceBelow(static_cast<std::uint32_t>(state.widget->internalWinId()), dialogId);
    x11::Raise(dialogId);
}

CWnd* HeldBackBy(const WindowState& state)
{
    CWnd& popup = state.object->GetLastActivePopup();
    return state.enabled || &popup == state.object ? nullptr : &popup;
}

void SetActive(WindowState& state, bool active)
{
    if (active == (g_active == state.handle))
        return;
    InvalidateFocusMark(g_active);
    g_active = active ? state.handle : 0;
    InvalidateFocusMark(g_active);
    if (!active)
        DropInput(state);
    state.object->PostMessage(WM_ACTIVATE, active, state.minimized);
    if (const CWnd* main = CWnd::FromHandle(MainWindow()))
        main->PostMessage(WM_ACTIVATEAPP, active);
}

} // namespace ui

Rect CWnd::GetWindowRect() const
{
    return m_state->parent ? m_state->rect.Offset(m_state->parent->rect.TopLeft()) : m_state->rect;
}

Rect CWnd::GetClientRect() const
{
    return Rect::At({}, m_state->rect.GetSize());
}

Point CWnd::ClientToScreen(Point point) const
{
    return point + m_state->Origin() + m_state->TopLevel().rect.TopLeft();
}

Point CWnd::ScreenToClient(Point point) const
{
    return point - ClientToScreen({});
}

Rect CWnd::ScreenToClient(Rect rect) const
{
    return rect.Offset(-ClientToScreen({}));
}

void CWnd::MoveWindow(Point topLeft)
{
    if (!IsWindow())
        return;
    m_state->rect = Rect::At(topLeft, m_state->rect.GetSize());
    ui::Publish(*m_state);
    m_state->As<ui::FrameWidget>().ExpectReports();
    m_state->widget->setGeometry(ui::ToQt(m_state->rect));
}

void CWnd::ResizeWindow(Size size)
{
    if (!IsWindow())
        return;
    m_state->rect = Rect::At(m_state->rect.TopLeft(), size);
    m_state->surface = CBitmap(size, COLOR_BTNFACE);
    m_state->widget->setFixedSize(size.width, size.height);
    Invalidate();
}

void CWnd::BringWindowToTop()
{
    if (!IsWindowVisible())
        return;
    m_state->widget->raise();
    if (ui::GetLoopDriver())
        ui::SetActive(*m_state, true);
    else
        x11::Activate(static_cast<std::uint32_t>(m_state->widget->winId()));
}

void CWnd::ShowWindow(ShowCommand command)
{
    if (!IsWindow())
        return;
    if (m_state->parent)
        return ui::ShowControl(*m_state, command != SW_HIDE);
    const bool minimized = command == SW_MINIMIZE || (command != SW_RESTORE && m_state->minimized);
    if (m_state->visible != (command != SW_HIDE) || m_state->minimized != minimized)
        ui::ShowFrame(*m_state, command != SW_HIDE, minimized);
}

bool CWnd::IsWindowVisible() const
{
    return IsWindow() && m_state->visible && m_state->TopLevel().visible;
}

bool CWnd::IsIconic() const
{
    return m_state->minimized;
}

bool CWnd::IsActive() const
{
    return IsWindow() && ui::g_active == m_state->TopLevel().handle;
}

void CWnd::SetWindowIcon(int iconId)
{
    const CBitmap icon = LoadImage(iconId);
    if (IsWindow() && !icon.IsEmpty())
        QApplication::setWindowIcon(QPixmap::fromImage(ui::ViewOf(icon).copy()));
}
