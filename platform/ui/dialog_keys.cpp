/*
 * Gives dialogs their keyboard handling: Tab, Enter, Escape, the arrows and the letters marked
 * with "&" in control texts. PreTranslateMessage lets through only key presses aimed at the dialog
 * or a direct child, and IsDialogMessage sorts them by key. The focus moves share one scheme:
 * Round puts the candidates in order, starting just past the current control, and the first that
 * qualifies is taken. Nothing is remembered between keys.
 */
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/static.h"
#include "platform/ui/window_state.h"

namespace {

bool CanTakeFocus(const CWnd& control)
{
    return control.State().visible && control.IsWindowEnabled() && !dynamic_cast<const CStatic*>(&control);
}

int MnemonicOf(const CWnd& control)
{
    // An edit's text is the user's own, so "&" marks no key there. Elsewhere "File &Name:" gives
    // 'N'. The 0 for no mnemonic cannot match, as UseMnemonic is reached only with keys from '0'
    // up.
    if (control.HasStyle(SS_NOPREFIX | SS_PATHELLIPSIS) || control.GetKind() == ControlKind::Edit)
        return 0;
    const std::string text = ToUpper(control.GetWindowText());
    const auto mark = text.find('&');
    return mark == text.npos ? 0 : text[mark + 1];
}

// The controls after `from` in a direction, going round, and ending with `from` itself.
std::vector<CWnd*> Round(std::vector<CWnd*> controls, const CWnd* from, int direction)
{
    // From B among A, B, C, forward gives C, A, B and backward gives A, C, B. If `from` is not in
    // the list, nothing is rotated.
    if (direction < 0)
        std::ranges::reverse(controls);
    if (const auto at = std::ranges::find(controls, from); at != controls.end())
        std::rotate(controls.begin(), at + 1, controls.end());
    return controls;
}

CButton* AsRadio(CWnd& control)
{
    return control.GetKind() == ControlKind::RadioButton ? static_cast<CButton*>(&control) : nullptr;
}

// A group of radio buttons is one tab stop: the checked button, or else the first.
bool IsTabStop(CWnd& control)
{
    if (!CanTakeFocus(control))
        return false;
    if (!AsRadio(control))
        return control.HasStyle(WS_TABSTOP);
    CWnd* stop = nullptr;
    // The first radio button that can take the focus is kept until a checked one replaces it. A
    // disabled checked button is passed over, so the group can still be reached.
    for (CWnd* other : ui::GetGroup(control))
        if (AsRadio(*other) && CanTakeFocus(*other) && (!stop || AsRadio(*other)->IsChecked()))
            stop = other;
    return stop == &control;
}

} // namespace

// A group start met before `control` discards what was gathered; one met after it ends the search.
// If A and C start groups in A, B, C, D, then D gives C, D and A gives A, B. The control must have
// a parent.
std::vector<CWnd*> ui::GetGroup(const CWnd& control)
{
    std::vector<CWnd*> group;
    for (CWnd* other : control.GetParent()->GetChildren()) {
        if (other->HasStyle(WS_GROUP) || other->GetKind() == ControlKind::GroupBox) {
            if (std::ranges::count(group, &control) != 0)
                break;
            group.clear();
        }
        group.push_back(other);
    }
    return group;
}

bool CDialog::PreTranslateMessage(const Message& message)
{
    return IsOwnKey(message) && IsDialogMessage(message);
}

bool CDialog::IsOwnKey(const Message& message) const
{
    const CWnd* const target = FromHandle(message.window);
    return message.id == WM_KEYDOWN && target && (target == this || target->GetParent() == this);
}

bool CDialog::TranslateAccelerator(std::span<const Accelerator> accelerators, const Message& message)
{
    // Modifiers must match exactly: an entry for Ctrl does not fire while Shift is held too.
    for (const auto& [modifiers, key, command] : accelerators)
        if (key == message.wParam && modifiers == message.lParam && IsOwnKey(message))
            return SendMessage(WM_COMMAND, command), true;
    return false;
}

bool CDialog::IsDialogMessage(const Message& message)
{
    CWnd* const focus = GetFocus();
    const bool alt = message.lParam & MK_ALT;
    switch (const int key = static_cast<int>(message.wParam)) {
    case VK_TAB:
        FocusNextTabStop(focus, message.lParam & MK_SHIFT ? -1 : +1);
        return true;
    case VK_RETURN:
        OnEnter();
        return true;
    case VK_ESCAPE:
        SendMessage(WM_COMMAND, IDCANCEL);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (!focus || focus->WantsArrows())
            return false;
        FocusNextInGroup(*focus, key == VK_LEFT || key == VK_UP ? -1 : +1);
        return true;
    default:
        // Without Alt, a letter works as a mnemonic only while the focused control takes no
        // characters itself.
        if (key < '0' || (message.lParam & MK_CONTROL) || (!alt && focus && focus->WantsCharacters()))
            return false;
        return UseMnemonic(key);
    }
}

// A focused push button goes before the default one, and with neither IDOK is sent. If the button
// found is disabled, nothing is sent.
void CDialog::OnEnter()
{
    const CWnd* button = GetFocus();
    if (!button || button->GetKind() != ControlKind::PushButton) {
        const auto controls = GetChildren();
        const auto found =
            std::ranges::find_if(controls, [](CWnd* control) { return control->HasStyle(BS_DEFPUSHBUTTON); });
        button = found == controls.end() ? nullptr : *found;
    }
    if (!button || button->IsWindowEnabled())
        SendMessage(WM_COMMAND, button ? button->GetDlgCtrlID() : IDOK);
}

void CDialog::GotoDlgCtrl(CWnd& control)
{
    control.SetFocus();
    if (auto* edit = dynamic_cast<CEdit*>(&control))
        edit->SelectAll();
}

void CDialog::FocusNextTabStop(const CWnd* from, int direction)
{
    for (CWnd* control : Round(GetChildren(), from, direction))
        if (IsTabStop(*control))
            return GotoDlgCtrl(*control);
}

void CDialog::FocusNextInGroup(CWnd& from, int direction)
{
    // Arrows in a radio button's group reach only other radio buttons, and from other controls
    // they skip radio buttons.
    for (CWnd* control : Round(ui::GetGroup(from), &from, direction))
        if (CanTakeFocus(*control) && !AsRadio(*control) == !AsRadio(from))
            return AsRadio(*control) ? control->OnMnemonic() : GotoDlgCtrl(*control);
}

bool CDialog::UseMnemonic(int key)
{
    // Starting past the focus lets repeated presses of a shared letter visit its controls in turn.
    for (CWnd* control : Round(GetChildren(), GetFocus(), +1)) {
        if (MnemonicOf(*control) != key || !control->State().visible || !control->IsWindowEnabled())
            continue;
        // A label hands the focus to the control after it.
        if (CanTakeFocus(*control))
            control->OnMnemonic();
        else
            FocusNextTabStop(control, +1);
        return true;
    }
    return false;
}
