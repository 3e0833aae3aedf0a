#pragma once

#include "platform/gdi/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/keys.h"
#include "platform/ui/message_map.h"

#include <memory>

class CMenu;
struct WindowState;

enum ShowCommand { SW_HIDE, SW_SHOW, SW_MINIMIZE, SW_RESTORE };

// A cursor is one of these or the id of one of the program's images.
constexpr int IDC_ARROW = -1;
constexpr int IDC_ICON = -2;

// A window or a control. Before it is created and after it is destroyed the object is inert but
// safe to use, and so are its controls.
class CWnd {
public:
    CWnd();
    CWnd(const CWnd&) = delete;
    virtual ~CWnd();

    static CWnd* FromHandle(WindowHandle handle);
    WindowHandle GetSafeHwnd() const;
    bool IsWindow() const { return GetSafeHwnd() != 0; }
    void DestroyWindow();

    // The tree.
    CWnd* GetParent() const;
    std::vector<CWnd*> GetChildren() const;
    int GetDlgCtrlID() const;
    ControlKind GetKind() const;
    bool HasStyle(unsigned style) const;
    // The first control with the id, which must exist and be a `Control`.
    template <class Control = CWnd>
    Control& GetDlgItem(int id) const
    {
        return dynamic_cast<Control&>(GetControl(id));
    }
    CWnd* FindDlgItem(int id) const;
    // This object takes the place of the one that the dialog made for the control.
    void SubclassDlgItem(int id, CWnd& parent);
    // The dialog or message box that is up in front of the window, or else the window itself.
    CWnd& GetLastActivePopup();

    // Messages. SendMessage runs the handler at once.
    Reply SendMessage(Message message);
    Reply SendMessage(MessageId id, std::int64_t wParam = 0, std::int64_t lParam = 0);
    void PostMessage(MessageId id, std::int64_t wParam = 0, std::int64_t lParam = 0) const;
    // Sees the queued messages of the window and of its controls first; true when it has dealt with one.
    virtual bool PreTranslateMessage(const Message&) { return false; }
    // Setting a running timer starts it again. Killing one discards its waiting tick.
    bool SetTimer(int id, std::chrono::milliseconds period);
    void KillTimer(int id);

    // Place.
    Rect GetWindowRect() const;
    virtual Rect GetClientRect() const;
    Point ClientToScreen(Point point) const;
    Point ScreenToClient(Point point) const;
    Rect ScreenToClient(Rect rect) const;
    // These three are for windows without a parent. A minimized one keeps the place it is restored to.
    void MoveWindow(Point topLeft);
    void ResizeWindow(Size size);
    // Raises and activates.
    void BringWindowToTop();

    // State.
    void ShowWindow(ShowCommand command);
    // The window and its parent are shown; a minimized window counts.
    bool IsWindowVisible() const;
    bool IsIconic() const;
    bool IsActive() const;
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void SetWindowText(const std::string& text);
    virtual std::string GetWindowText() const;
    void SetWindowIcon(int iconId);
    CMenu& GetSystemMenu();

    // Input. Each dialog has its own focus, which it keeps while another window is active. A control
    // that is disabled or hidden loses the focus and the capture.
    void SetFocus();
    bool HasFocus() const;
    // The control of this dialog that has the focus, or null.
    CWnd* GetFocus() const;
    void SetCapture();
    void ReleaseCapture();
    static CWnd* GetCapture();
    // The cursor shown over the window.
    void SetCursor(int cursor);

    // Painting. Windows are composed off the screen, so every repaint starts from the background.
    void InvalidateRect(Rect rect);
    void Invalidate() { InvalidateRect(GetClientRect()); }

    // For the platform layer.
    WindowState& State() const { return *m_state; }
    virtual bool WantsArrows() const { return false; }
    virtual bool WantsCharacters() const { return false; }
    virtual void OnMnemonic() { SetFocus(); }
    // The control has been made from its template.
    virtual void OnCreate() {}
    // The window is gone, and every handler that ran on it has returned.
    virtual void PostNcDestroy() {}

protected:
    virtual const MessageMap& GetMessageMap() const;
    // The default handling. For a list, combo, edit or push button, input reaches the control only
    // when its handler, if it has one, calls this.
    virtual Reply DefWindowProc(const Message& message);
    virtual void OnTextChanged() {}
    // Posts the parent a WM_COMMAND.
    void Notify(Notification notification) const;
    // A hidden, frameless window that floats over everything and is never activated.
    void CreatePopup(CWnd& owner);

private:
    CWnd& GetControl(int id) const;

    std::unique_ptr<WindowState> m_state;
};

// Lets templates name a control class of the program's own.
void RegisterControlClass(const std::string& className, std::unique_ptr<CWnd> (*create)());

// Draws on a window at once.
class CClientDC : public CDC {
public:
    explicit CClientDC(const CWnd& window);
    ~CClientDC() override;
    void Present(std::chrono::milliseconds hold = {}) override;

protected:
    CClientDC(const CWnd& window, Rect clip);

private:
    const CWnd& m_window;
    Rect m_area;
};

// Draws on the part of a window that is to be repainted; for WM_PAINT handlers.
class CPaintDC : public CClientDC {
public:
    explicit CPaintDC(const CWnd& window);
};
