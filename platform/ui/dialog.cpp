#include "platform/ui/dialog.h"

#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/loop.h"
#include "platform/ui/screen.h"
#include "platform/ui/static.h"
#include "platform/ui/window_state.h"

#include <map>

namespace {

// Room for the window manager's title bar.
constexpr int kCaptionHeight = 32;

std::map<std::string, std::unique_ptr<CWnd> (*)()> g_controlClasses;

std::unique_ptr<CWnd> MakeControl(const ControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::Static:
    case ControlKind::BlackFrame:
    case ControlKind::GroupBox:
        return std::make_unique<CStatic>();
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::ListBox:
        return std::make_unique<CListBox>();
    case ControlKind::ComboBox:
        return std::make_unique<CComboBox>();
    case ControlKind::Custom:
        return g_controlClasses.at(control.className)();
    default:
        return std::make_unique<CButton>();
    }
}

void KeepOnScreen(CWnd& dialog)
{
    const Rect rect = dialog.GetWindowRect();
    const Size screen = GetScreenSize();
    dialog.MoveWindow({std::max(0, std::min(rect.left, screen.width - rect.Width())),
                       std::max(kCaptionHeight, std::min(rect.top, screen.height - rect.Height()))});
}

} // namespace

void RegisterControlClass(const std::string& className, std::unique_ptr<CWnd> (*create)())
{
    g_controlClasses[className] = create;
}

CDialog::CDialog(const DialogTemplate& dialog, CWnd* parent) : m_template(dialog), m_parent(parent) {}

const MessageMap& CDialog::GetMessageMap() const
{
    static const MessageMap map{&CWnd::GetMessageMap(),
                                {
                                    OnCommand(IDOK, &CDialog::OnOK),
                                    OnCommand(IDCANCEL, &CDialog::OnCancel),
                                    On(WM_CLOSE, &CDialog::OnClose),
                                }};
    return map;
}

void CDialog::Create(const DialogTemplate& dialog)
{
    CreateOwned(dialog, nullptr);
}

void CDialog::CreateOwned(const DialogTemplate& dialog, CWnd* owner)
{
    const Rect rect = dialog.place.ToPixels().Offset(owner ? owner->ClientToScreen({}) : Point{});
    const auto kind = dialog.className ? ui::FrameKind::Main : ui::FrameKind::Dialog;
    ui::CreateFrame(State(), kind, rect, owner, dialog.className);
    SetWindowText(dialog.caption);
    State().widget->setFocus();
    for (const ControlTemplate& control : dialog.controls)
        AddControl(control, control.place.ToPixels());

    const ui::HandlerScope scope;
    if (OnInitDialog())
        FocusNextTabStop(nullptr, +1);
}

CWnd& CDialog::AddControl(const ControlTemplate& control, Rect pixels)
{
    CWnd& window = *State().ownedControls.emplace_back(MakeControl(control));
    WindowState& state = window.State();
    state.parent = &State();
    state.id = control.id;
    state.kind = control.kind;
    state.style = control.style;
    state.rect = pixels;
    state.text = control.text ? control.text : "";
    state.visible = !(control.style & WS_HIDDEN);
    state.enabled = !(control.style & WS_DISABLED);
    State().children.push_back(&state);
    ui::Register(state);
    window.OnCreate();
    return window;
}

int CDialog::DoModal()
{
    if (ui::IsQuitting())
        return IDCANCEL;
    const ui::HandlerScope scope;
    // Modal loops nest, so only the newest dialog can end: it is owned by the one before it.
    CWnd* owner = m_parent ? m_parent->State().TopLevel().object : FromHandle(ui::MainWindow());
    if (!ui::ModalStack().empty())
        owner = ui::ModalStack().back();
    if (owner)
        owner->EnableWindow(false);
    ui::ModalStack().push_back(this);

    m_result.reset();
    CreateOwned(m_template, owner);
    if (!m_result && !ui::IsQuitting()) {
        KeepOnScreen(*this);
        State().widget->setWindowModality(Qt::WindowModal);
        ShowWindow(SW_SHOW);
        ui::RunLoop([this] { return m_result.has_value(); });
    }
    if (!m_result)
        OnCancel();

    const bool wasActive = IsActive();
    ui::ModalStack().pop_back();
    // The owner takes the keyboard again before the dialog goes: the window manager gives it the
    // keyboard as the dialog is unmapped, and one told then that it takes none keeps the keyboard
    // itself, which a later request to activate the owner, already its active window, does not mend.
    if (owner)
        owner->EnableWindow(true);
    DestroyWindow();
    if (owner && wasActive && !owner->IsIconic())
        owner->BringWindowToTop();
    return m_result.value_or(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    if (std::ranges::count(ui::ModalStack(), this) == 0)
        ShowWindow(SW_HIDE);
}

void CDialog::OnClose()
{
    if (IsWindowEnabled())
        OnCancel();
}

void CDialog::CenterWindow()
{
    const Rect area = GetWorkArea(), client = GetClientRect();
    MoveWindow(area.TopLeft() +
               Point{(area.Width() - client.right) >> 1, (area.Height() - client.bottom) >> 1});
}
