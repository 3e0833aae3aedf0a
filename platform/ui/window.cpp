// The window objects and their handles. Every window, control and dialog has a WindowState that the
// CWnd owns; this file keeps the map from handle to state, so that a message for a window that is
// gone finds nobody. Top-level windows of a class get a handle from the desktop's shared window
// table, which other processes look up; the rest get private handles that only this process knows.
// Here too: message maps searched before their base's, sending, posting, timers and window text.

#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"
#include "platform/ui/application.h"
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"
#include "platform/ui/x11.h"

#include <map>
#include <stdexcept>

namespace ui {
namespace {

std::map<WindowHandle, WindowState*> g_windows;

WindowHandle NextPrivateHandle()
{
    // They go round, so that a message for a window that is gone does not reach a new one.
    static WindowHandle last = 0;
    // The "or" keeps the handle in the private range, also after the counter wraps, and handles
    // still in use are skipped.
    do
        last = static_cast<WindowHandle>(last + 1) | desktop::kFirstPrivateWindow;
    while (g_windows.contains(last));
    return last;
}

// Takes the window and everything below it out of the map, so that no message finds them. A second
// call, as from the destructor after DestroyWindow, finds handle 0 and does nothing more.
void Unregister(WindowState& state)
{
    for (WindowState* child : state.children)
        Unregister(*child);
    const WindowHandle handle = std::exchange(state.handle, 0);
    if (!g_windows.erase(handle))
        return;
    StopTimers(handle);
    if (handle < desktop::kFirstPrivateWindow)
        desktop::RemoveWindow(handle);
}

// The help is one page, which is also its index.
bool IsHelpCommand(std::int64_t command)
{
    return command == ID_HELP || command == ID_HELP_INDEX || command == ID_DEFAULT_HELP;
}

// An entry without a range matches on the message alone. The notification counts only for
// WM_COMMAND, because WM_SYSCOMMAND uses lParam for other things, such as the key of SC_KEYMENU.
bool Matches(const MessageEntry& entry, const Message& message)
{
    if (entry.id != message.id || !entry.commands)
        return entry.id == message.id;
    return message.wParam >= entry.commands->first && message.wParam <= entry.commands->second &&
           (message.id != WM_COMMAND || message.lParam == entry.notification);
}

} // namespace

WindowState* FindState(WindowHandle handle)
{
    const auto found = g_windows.find(handle);
    return found == g_windows.end() ? nullptr : found->second;
}

void Register(WindowState& state, const char* className)
{
    state.handle = className ? desktop::AddWindow(className) : 0;
    // If the shared table gives no handle, the window still works inside this process under a
    // private one.
    if (state.handle == 0)
        state.handle = NextPrivateHandle();
    if (className)
        MainWindow() = state.handle;
    g_windows[state.handle] = &state;
}

std::vector<WindowHandle> GetTopLevelWindows()
{
    std::vector<WindowHandle> handles;
    for (const auto& [handle, state] : g_windows)
        if (!state->parent)
            handles.push_back(handle);
    return handles;
}

// The innermost modal window is at the back.
std::vector<CWnd*>& ModalStack()
{
    static std::vector<CWnd*> stack;
    return stack;
}

WindowHandle& MainWindow()
{
    static WindowHandle main = 0;
    return main;
}

} // namespace ui

WindowState::~WindowState()
{
    ui::Unregister(*this);
    if (parent)
        std::erase(parent->children, this);
    // Each owned control removes itself from `children` as it dies. Those left belong to someone
    // else and may live longer, so they must forget this parent.
    ownedControls.clear();
    for (WindowState* child : children)
        child->parent = nullptr;
    delete widget;
}

CWnd::CWnd() : m_state(std::make_unique<WindowState>())
{
    m_state->object = this;
}

CWnd::~CWnd()
{
    // A window on the stack or inside another object can die while it still waits in the list of
    // destroyed windows, which would keep a dangling pointer.
    ui::CancelDeletion(*this);
}

CWnd* CWnd::FromHandle(WindowHandle handle)
{
    const WindowState* const state = ui::FindState(handle);
    return state ? state->object : nullptr;
}

WindowHandle CWnd::GetSafeHwnd() const
{
    return m_state->handle;
}

void CWnd::DestroyWindow()
{
    // The flag stops a WM_DESTROY handler that calls this again.
    if (!IsWindow() || std::exchange(m_state->destroying, true))
        return;
    // Sent while the handle is still valid, as SendMessage ignores a window without one. The
    // object itself is deleted only when no handler runs, so the caller may still be one of its
    // members.
    SendMessage(WM_DESTROY);
    ui::DropInput(*m_state);
    ui::Unregister(*m_state);
    m_state->visible = false;
    if (m_state->widget)
        m_state->widget->hide();
    ui::DeleteWhenIdle(*this);
}

void CWnd::CreatePopup(CWnd& owner)
{
    ui::CreateFrame(*m_state, ui::FrameKind::Popup, {0, 0, 1, 1}, &owner);
}

CWnd* CWnd::GetParent() const
{
    return m_state->parent ? m_state->parent->object : nullptr;
}

std::vector<CWnd*> CWnd::GetChildren() const
{
    std::vector<CWnd*> children;
    for (const WindowState* child : m_state->children)
        children.push_back(child->object);
    return children;
}

int CWnd::GetDlgCtrlID() const
{
    return m_state->id;
}

ControlKind CWnd::GetKind() const
{
    return m_state->kind;
}

bool CWnd::HasStyle(unsigned style) const
{
    return (m_state->style & style) != 0;
}

CWnd* CWnd::FindDlgItem(int id) const
{
    const auto found = std::ranges::find(m_state->children, id, &WindowState::id);
    return found == m_state->children.end() ? nullptr : (*found)->object;
}

CWnd& CWnd::GetControl(int id) const
{
    if (CWnd* control = FindDlgItem(id))
        return *control;
    throw std::logic_error("the dialog has no control " + std::to_string(id));
}

// Puts this object in the place of an existing control. It takes over the whole state, so handle,
// widget and place among the parent's children stay the same. The object must not have a window of
// its own yet, because its former state goes to the original and dies with it. The parent no
// longer owns the control afterwards.
void CWnd::SubclassDlgItem(int id, CWnd& parent)
{
    CWnd& original = parent.GetControl(id);
    // The swap must come before the erase, or deleting the original would take the control's state
    // along.
    std::swap(m_state, original.m_state);
    m_state->object = this;
    std::erase_if(parent.m_state->ownedControls,
                  [&](const auto& control) { return control.get() == &original; });
    Invalidate();
}

CWnd& CWnd::GetLastActivePopup()
{
    // This is the innermost modal window of the whole program, whichever window is asked.
    return ui::ModalStack().empty() ? *this : *ui::ModalStack().back();
}

// Runs the handler at once and returns its reply. The first matching entry ends the search, so a
// derived class's handler hides its base's; DefWindowProc gets only what no map takes.
Reply CWnd::SendMessage(Message message)
{
    if (!IsWindow())
        return {};
    // Keeps the window from being deleted by a nested loop if the handler destroys it.
    const ui::HandlerScope scope;
    message.window = GetSafeHwnd();
    for (const MessageMap* map = &GetMessageMap(); map; map = map->base)
        for (const MessageEntry& entry : map->entries)
            if (ui::Matches(entry, message))
                return entry.handler(*this, message);
    return DefWindowProc(message);
}

Reply CWnd::SendMessage(MessageId id, std::int64_t wParam, std::int64_t lParam)
{
    return SendMessage(Message{0, id, wParam, lParam});
}

void CWnd::PostMessage(MessageId id, std::int64_t wParam, std::int64_t lParam) const
{
    if (IsWindow())
        desktop::PostMessage(GetSafeHwnd(), id, wParam, lParam);
}

// Posted, not sent, so the parent reacts only after the control's current handler has returned.
void CWnd::Notify(Notification notification) const
{
    if (const CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, GetDlgCtrlID(), notification);
}

const MessageMap& CWnd::GetMessageMap() const
{
    // The end of every chain: no entries and no base.
    static const MessageMap map{};
    return map;
}

Reply CWnd::DefWindowProc(const Message& message)
{
    // The numbers of WM_COMMAND and WM_TIMER fall between those of the input messages, so they are
    // excluded by name.
    if (message.id >= WM_KEYDOWN && message.id <= WM_RBUTTONUP && message.id != WM_COMMAND &&
        message.id != WM_TIMER)
        m_state->passToWidget = true;
    // A key with Alt goes to the top-level window as a menu request, even when a control had the
    // focus.
    if (message.id == WM_KEYDOWN && (message.lParam & MK_ALT))
        m_state->TopLevel().object->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, message.wParam);
    else if (message.id == WM_SYSCOMMAND)
        ui::DefSysCommand(*this, static_cast<int>(message.wParam));
    else if (message.id == WM_COMMAND && ui::IsHelpCommand(message.wParam))
        CWinApp::Get().OnHelp();
    else if (message.id == WM_PLACEMENTCHANGED)
        ui::ApplyTablePlacement(*m_state, message.wParam != 0);
    return {};
}

bool CWnd::SetTimer(int id, std::chrono::milliseconds period)
{
    // Starting a timer with an id already in use replaces the old one.
    if (IsWindow())
        ui::StartTimer(GetSafeHwnd(), id, period);
    return IsWindow();
}

void CWnd::KillTimer(int id)
{
    ui::StopTimers(GetSafeHwnd(), id);
}

void CWnd::EnableWindow(bool enable)
{
    if (enable == m_state->enabled)
        return;
    // Input that already waits must not reach the window once it is disabled.
    if (!enable)
        ui::DropInput(*m_state);
    m_state->enabled = enable;
    // A top-level window's widget stays enabled in Qt; it is held back through X11 instead.
    if (!m_state->parent) {
        if (m_state->widget)
            x11::HoldBack(static_cast<std::uint32_t>(m_state->widget->internalWinId()), !enable);
        return;
    }
    if (m_state->widget)
        m_state->widget->setEnabled(enable);
    Invalidate();
}

bool CWnd::IsWindowEnabled() const
{
    return m_state->enabled;
}

void CWnd::SetWindowText(const std::string& text)
{
    // Stored first, since OnTextChanged and the WM_SETTEXT handlers get no text passed and have to
    // read it from the window.
    m_state->text = text;
    if (!m_state->parent && m_state->widget)
        m_state->widget->setWindowTitle(ui::ToQt(text));
    OnTextChanged();
    SendMessage(WM_SETTEXT);
}

std::string CWnd::GetWindowText() const
{
    return m_state->text;
}

CMenu& CWnd::GetSystemMenu()
{
    // Made on first use and then kept, so that items a caller adds or changes stay.
    if (!m_state->systemMenu)
        m_state->systemMenu = CMenu::SystemMenu();
    return *m_state->systemMenu;
}
