#include "platform/ui/button.h"

#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

QAbstractButton* MakeWidget(const CWnd& button)
{
    if (button.GetKind() == ControlKind::RadioButton)
        return new QRadioButton;
    if (button.GetKind() == ControlKind::CheckBox)
        return new QCheckBox;
    auto* const push = new QPushButton;
    push->setDefault(button.HasStyle(BS_DEFPUSHBUTTON));
    return push;
}

} // namespace

void CButton::OnCreate()
{
    if (GetKind() == ControlKind::OwnerDrawButton)
        return;
    QAbstractButton* const widget = MakeWidget(*this);
    widget->setAutoExclusive(false);
    ui::AttachWidget(State(), widget);
    OnTextChanged();
    QObject::connect(widget, &QAbstractButton::clicked, [handle = GetSafeHwnd()] {
        if (auto* button = static_cast<CButton*>(FromHandle(handle)))
            button->Click();
    });
}

void CButton::OnTextChanged()
{
    if (State().widget)
        State().As<QAbstractButton>().setText(ui::ToQt(State().text));
}

void CButton::SetChecked(bool checked)
{
    if (checked && GetKind() == ControlKind::RadioButton)
        for (const CWnd* other : ui::GetGroup(*this))
            if (other->GetKind() == ControlKind::RadioButton)
                other->State().As<QAbstractButton>().setChecked(false);
    State().As<QAbstractButton>().setChecked(checked);
}

bool CButton::IsChecked() const
{
    return State().As<QAbstractButton>().isChecked();
}

void CButton::Click()
{
    if (GetKind() == ControlKind::RadioButton)
        SetChecked(true);
    // A widget's click is posted, so that the handler does not run inside the toolkit.
    if (State().widget)
        Notify(BN_CLICKED);
    else
        GetParent()->SendMessage(WM_COMMAND, GetDlgCtrlID(), BN_CLICKED);
}

void CButton::OnMnemonic()
{
    SetFocus();
    Click();
}

Reply CButton::DefWindowProc(const Message& message)
{
    if (GetKind() == ControlKind::OwnerDrawButton)
        HandleOwnerDrawn(message);
    return CWnd::DefWindowProc(message);
}

void CButton::HandleOwnerDrawn(const Message& message)
{
    const bool space = message.wParam == VK_SPACE && !(message.lParam & MK_ALT);
    switch (message.id) {
    case WM_PAINT: {
        CPaintDC dc(*this);
        return Draw(dc, m_down);
    }
    case WM_LBUTTONDOWN:
        SetFocus();
        SetCapture();
        return SetDown(true);
    case WM_MOUSEMOVE:
        return SetDown(GetCapture() == this ? GetClientRect().Contains(message.point) : m_down);
    case WM_LBUTTONUP:
        return Release(true);
    case WM_KEYDOWN:
        return SetDown(m_down || space);
    case WM_KEYUP:
        return space ? Release(true) : void();
    case WM_KILLFOCUS:
    case WM_CAPTURELOST:
        Release(false);
        [[fallthrough]];
    case WM_SETFOCUS:
        return Invalidate();
    }
}

void CButton::SetDown(bool down)
{
    if (std::exchange(m_down, down) == down)
        return;
    GetParent()->SendMessage(WM_DRAWITEM, GetDlgCtrlID(), down);
    CClientDC dc(*this);
    Draw(dc, true);
}

void CButton::Release(bool click)
{
    const bool wasDown = m_down;
    ReleaseCapture();
    SetDown(false);
    if (click && wasDown)
        Click();
}

void CButton::Draw(CDC& dc, bool selectionChanged)
{
    DrawItem({dc, GetClientRect(), selectionChanged, m_down, !IsWindowEnabled(), HasFocus() && IsActive()});
}
