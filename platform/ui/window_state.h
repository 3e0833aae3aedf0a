#pragma once

// Private to the window layer.

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <QPointer>
#include <QWidget>

// A top-level window is a FrameWidget that shows `surface`. Standard controls are widgets inside
// it; every other control has no widget and is drawn on that surface.
struct WindowState {
    ~WindowState();

    WindowState& TopLevel() { return parent ? *parent : *this; }
    // Of the client area, in the top-level window.
    Point Origin() const { return parent ? rect.TopLeft() + Point{border, border} : Point{}; }
    template <class Widget>
    Widget& As() const
    {
        return static_cast<Widget&>(*widget);
    }

    CWnd* object = nullptr;
    WindowHandle handle = 0;
    QPointer<QWidget> widget;
    // In the parent, or on the screen.
    Rect rect;
    Rect invalid;
    Rect painting;
    std::string text;
    int cursor = IDC_ARROW;
    bool visible = false;
    bool enabled = true;

    // Controls.
    WindowState* parent = nullptr;
    int id = 0;
    ControlKind kind = ControlKind::Custom;
    unsigned style = 0;
    int border = 0;
    // The input event that is being handled may go on to the widget.
    bool passToWidget = false;

    // Top-level windows.
    std::vector<WindowState*> children;
    std::vector<std::unique_ptr<CWnd>> ownedControls;
    std::optional<CMenu> systemMenu;
    CBitmap surface;
    WindowHandle owner = 0;
    WindowHandle focus = 0;
    bool minimized = false;
    bool destroying = false;
};

namespace ui {

enum class FrameKind { Main, Dialog, Popup };

WindowState* FindState(WindowHandle handle);
// Gives the window a handle: one of the window table when it has a class.
void Register(WindowState& state, const char* className = nullptr);
std::vector<WindowHandle> GetTopLevelWindows();
void CreateFrame(WindowState& state, FrameKind kind, Rect rect, CWnd* owner, const char* className = nullptr);
// Makes the widget the control's own, with its input going through the control's handlers.
void AttachWidget(WindowState& control, QWidget* widget, QWidget* mouseArea = nullptr);

// The modal dialogs that are up, the frontmost last.
std::vector<CWnd*>& ModalStack();
WindowHandle& MainWindow();

// Tells the window table where the window is.
void Publish(const WindowState& state);
void ApplyTablePlacement(WindowState& state, bool raise);
// The dialog or box that holds a top-level window back: its modal one, which has disabled it.
CWnd* HeldBackBy(const WindowState& state);
void SetActive(WindowState& state, bool active);
void SetFocusTo(WindowState& topLevel, WindowState* control);
// Takes the capture and the focus from a window that can no longer have them.
void DropInput(WindowState& state);
void ShowCursorOf(WindowState& state);
// The run of controls that the control belongs to, from one WS_GROUP to the next.
std::vector<CWnd*> GetGroup(const CWnd& control);
void DefSysCommand(CWnd& window, int command);

} // namespace ui
