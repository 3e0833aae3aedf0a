#pragma once

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "tests/rig/process.h"

#include <filesystem>
#include <memory>

// Whole programs on a private screen, worked with the real mouse and keyboard. Points and
// rectangles are the screen's.
namespace rig {

// X numbers the wheel's turns as buttons too: down, towards the user, is 5.
enum class MouseButton { Left = 1, Right = 3, WheelDown = 5 };

struct Screenshot {
    Size size;
    std::vector<COLORREF> pixels;

    // The point is counted from the picture's corner.
    COLORREF At(Point point) const { return pixels.at(point.y * size.width + point.x); }
    int Count(COLORREF color) const;
    // As a portable pixmap, for a person to look at.
    void Save(const std::filesystem::path& path) const;
    bool operator==(const Screenshot&) const = default;
};

// A top-level window.
struct Window {
    std::string id;

    // Without the window manager's frame.
    Rect GetRect() const;
    // The screen point of a point in the window.
    Point At(Point inside) const { return GetRect().TopLeft() + inside; }
    bool IsVisible() const;
    // A dialog or a box is owned by the window it belongs to.
    bool IsOwned() const;
    bool IsMinimized() const;
    bool IsActive() const;
    // Gives it the keyboard, and waits until it has it.
    void Activate() const;
    // Brings it up over the others, as a click on it does, whether or not it takes the keyboard.
    void Raise() const;
    // What the window itself holds, whatever a compositing window manager shows of it on the screen.
    Screenshot Capture() const;
};

// The window managers of common desktops, or none: then a program places, raises and focuses its
// windows itself.
enum class WindowManager { Openbox, IceWm, Xfwm4, Mutter, Metacity, None };
std::string NameOf(WindowManager manager);

// A display server with a window manager. While it lives, programs that are started open on it.
class Desktop {
public:
    static constexpr Size kScreenSize{1280, 800};

    explicit Desktop(WindowManager manager = WindowManager::Openbox);
    ~Desktop();

    // The visible window with exactly this title. A message box may share its owner's: the newest box
    // wins.
    std::optional<Window> FindWindow(const std::string& title) const;
    int CountWindows(const std::string& title) const;
    // Throws when it does not come.
    Window WaitForWindow(const std::string& title) const;
    // A program's own window, which no other owns, and not a box that came up with it under its title.
    Window WaitForMainWindow(const std::string& title) const;
    bool WaitUntilGone(const std::string& title) const;
    // Waits until the window manager has handled every request that came before, and says whether it
    // did.
    bool AwaitWindowManager() const;
    // Stops the window manager, or lets it go on: the requests that programs make of it meanwhile wait.
    void PauseWindowManager(bool paused);

    void MoveMouse(Point to) const;
    void Press(MouseButton button = MouseButton::Left) const;
    void Release(MouseButton button = MouseButton::Left) const;
    void Click(Point at, MouseButton button = MouseButton::Left) const;
    void DoubleClick(Point at) const;
    void Drag(Point from, Point to, MouseButton button = MouseButton::Left) const;
    // Keys by their X names, separated by blanks: "alt+a Return".
    void Key(const std::string& keys) const;
    void Type(const std::string& text) const;
    // What Ctrl+C copies from the newest window with this title, such as a message box's text.
    std::string CopyText(const std::string& title) const;

    Screenshot Capture(Rect area = Rect::At({}, kScreenSize)) const;
    // The top-level windows that are shown, bottom to top.
    std::vector<Window> Stacking() const;

private:
    std::optional<Process> m_server;
    std::optional<Process> m_windowManager;
};

// Hears the requests that programs send to the window manager from when it is made.
class RequestWatch {
public:
    RequestWatch();
    ~RequestWatch();
    RequestWatch(const RequestWatch&) = delete;

    // Waits for a request such as "WM_CHANGE_STATE" about the window.
    bool Await(const std::string& request, const Window& window,
               std::chrono::milliseconds limit = std::chrono::seconds(15));

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace rig
