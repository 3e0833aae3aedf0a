#include "tests/rig/program_rig.h"

#include "platform/base/text.h"
#include "tests/rig/sandbox.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <xcb/xcb.h>

namespace rig {
namespace {

std::string Xdotool(Arguments arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    return Run(arguments);
}

bool Holds(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

int NumberAfter(const std::string& text, std::string_view label)
{
    const std::size_t at = text.find(label);
    return at == std::string::npos ? 0 : std::stoi(text.substr(at + label.size()));
}

// Whether a window manager runs on the display.
bool g_managed = true;

std::vector<Window> WindowsIn(const std::string& listed)
{
    std::vector<Window> windows;
    for (const std::string& word : Split(listed, " ,\n\"()")) {
        if (word.starts_with("0x"))
            windows.push_back({std::to_string(std::stoul(word, nullptr, 16))});
    }
    return windows;
}

// The windows on the root window itself, top to bottom, and so the programs' own where no window
// manager frames them.
std::vector<Window> RootChildren()
{
    std::vector<Window> windows;
    for (const std::string& line : Split(Run({"xwininfo", "-root", "-children"}), "\n")) {
        const std::string_view entry = Trim(line);
        if (entry.starts_with("0x") && line.starts_with("  "))
            windows.push_back({std::to_string(std::stoul(std::string(entry), nullptr, 16))});
    }
    return windows;
}

// Oldest first: as the window manager lists them, or in the order that the server numbered them.
std::vector<Window> VisibleWindows(const std::string& title, bool ownedToo = true)
{
    std::vector<Window> all;
    if (g_managed) {
        all = WindowsIn(Run({"xprop", "-root", "_NET_CLIENT_LIST"}));
    } else {
        all = RootChildren();
        std::ranges::sort(all, {}, [](const Window& window) { return std::stoul(window.id); });
    }
    std::vector<Window> windows;
    for (const Window& window : all)
        if (Xdotool({"getwindowname", window.id}) == title + "\n" && window.IsVisible() &&
            (ownedToo || !window.IsOwned()))
            windows.push_back(window);
    return windows;
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Waits until the window manager has handled all that came before: it answers a window that is
// not yet shown, asking what frame it would get, once it comes to that request. One that is still
// starting drops the request unanswered, even after it has named itself: it is asked again.
bool AwaitWindowManager()
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const xcb_window_t window = xcb_generate_id(connection.get());
    xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t extents = Atom(connection.get(), "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom(connection.get(), "_NET_REQUEST_FRAME_EXTENTS");
    const auto answered = [&] {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection.get(), 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(connection.get(), cookie, nullptr), free);
        return reply && xcb_get_property_value_length(reply.get()) > 0;
    };
    const auto ask = [&] {
        xcb_send_event(connection.get(), 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection.get());
    };
    return AskUntil(ask, answered, 15, std::chrono::seconds(1));
}

std::string ButtonName(MouseButton button)
{
    return std::to_string(static_cast<int>(button));
}

} // namespace

int Screenshot::Count(COLORREF color) const
{
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), color));
}

void Screenshot::Save(const std::filesystem::path& path) const
{
    std::ofstream file(path, std::ios::binary);
    file << "P6 " << size.width << ' ' << size.height << " 255\n";
    for (const COLORREF pixel : pixels)
        file << static_cast<char>(pixel) << static_cast<char>(pixel >> 8) << static_cast<char>(pixel >> 16);
}

Rect Window::GetRect() const
{
    const std::string facts = Run({"xwininfo", "-id", id});
    return Rect::At(
        {NumberAfter(facts, "Absolute upper-left X:"), NumberAfter(facts, "Absolute upper-left Y:")},
        {NumberAfter(facts, "Width:"), NumberAfter(facts, "Height:")});
}

bool Window::IsVisible() const
{
    return Holds(Run({"xwininfo", "-id", id}), "IsViewable");
}

bool Window::IsOwned() const
{
    return Holds(Run({"xprop", "-id", id, "WM_TRANSIENT_FOR"}), "window id");
}

bool Window::IsMinimized() const
{
    return Holds(Run({"xprop", "-id", id, "WM_STATE"}), "Iconic");
}

bool Window::IsActive() const
{
    return Xdotool({"getwindowfocus"}) == id + "\n";
}

void Window::Activate() const
{
    const auto ask = [this] {
        if (g_managed)
            Xdotool({"windowactivate", id});
        else
            Xdotool({"windowraise", id, "windowfocus", id});
    };
    // The window manager takes note of the window that it activated later than the window gets the
    // keyboard, and its switching goes by that note.
    const auto noted = [this] {
        const std::vector<Window> active = WindowsIn(Run({"xprop", "-root", "_NET_ACTIVE_WINDOW"}));
        return !g_managed || (!active.empty() && active.front().id == id);
    };
    // A busy program may still be passing on an activation that came before, which takes the keyboard
    // from the window again: it is asked once more when it has not kept it.
    if (!AskUntil(
            ask, [&] { return IsActive() && noted(); }, 5, std::chrono::seconds(3)))
        throw std::runtime_error("the window did not get the keyboard");
}

Screenshot Window::Capture() const
{
    const Rect rect = GetRect();
    Screenshot shot{rect.GetSize()};
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        throw std::runtime_error("the display took no connection");
    const xcb_get_image_cookie_t cookie = xcb_get_image(
        connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, std::stoul(id), 0, 0,
        static_cast<std::uint16_t>(rect.Width()), static_cast<std::uint16_t>(rect.Height()), ~0U);
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(
        xcb_get_image_reply(connection.get(), cookie, nullptr), free);
    // Rows of blue, green, red and a spare byte, as the screen's.
    constexpr int kPixelBytes = 4;
    const auto pixels = static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height());
    if (!reply || reply->depth != 24 ||
        static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < pixels * kPixelBytes)
        throw std::runtime_error("the window's contents could not be read");
    const std::uint8_t* pixel = xcb_get_image_data(reply.get());
    for (std::size_t at = 0; at < pixels; ++at, pixel += kPixelBytes)
        shot.pixels.push_back(Rgb(pixel[2], pixel[1], pixel[0]));
    return shot;
}

std::string NameOf(WindowManager manager)
{
    constexpr std::array kNames{"Openbox", "IceWm", "Xfwm4", "Mutter", "Metacity", "None"};
    return kNames.at(static_cast<std::size_t>(manager));
}

void Window::Raise() const
{
    Xdotool({g_managed ? "windowactivate" : "windowraise", id});
}

Desktop::Desktop(WindowManager manager)
{
    const std::string screen = std::to_string(kScreenSize.width) + "x" + std::to_string(kScreenSize.height);
    m_server.emplace(Arguments{"Xvfb", "-displayfd", "1", "-screen", "0", screen + "x24", "-dpi", "96",
                               "-fbdir", Sandbox(), "-nolisten", "tcp", "-noreset", "-nocursor"},
                     Process::Output::Piped);
    const std::string number(Trim(m_server->Read()));
    if (number.empty())
        throw std::runtime_error("the private display did not start");
    setenv("DISPLAY", (":" + number).c_str(), 1);
    g_managed = manager != WindowManager::None;

    // Openbox runs its start-up command once it is ready for windows; the others name themselves on
    // the root window once they take the windows' requests. Xfwm4 reads its settings over a session
    // bus of its own.
    const std::filesystem::path ready = Sandbox() / "desktop-ready";
    std::filesystem::remove(ready);
    switch (manager) {
    case WindowManager::Openbox:
        m_windowManager.emplace(Arguments{"openbox", "--sm-disable", "--startup", "touch " + ready.string()},
                                Process::Output::Hidden);
        break;
    case WindowManager::IceWm:
        m_windowManager.emplace(Arguments{"icewm"}, Process::Output::Hidden);
        break;
    case WindowManager::Xfwm4:
        m_windowManager.emplace(Arguments{"env", "-u", "DBUS_SESSION_BUS_ADDRESS", "dbus-run-session", "--",
                                          "xfwm4", "--compositor=off", "--sm-client-disable"},
                                Process::Output::Hidden);
        break;
    case WindowManager::Mutter:
        m_windowManager.emplace(Arguments{"mutter", "--x11", "--replace", "--sm-disable"},
                                Process::Output::Hidden);
        break;
    case WindowManager::Metacity:
        m_windowManager.emplace(Arguments{"metacity", "--replace", "--sm-disable", "--no-composite"},
                                Process::Output::Hidden);
        break;
    case WindowManager::None:
        return;
    }
    const bool started = WaitUntil([&] {
        return manager == WindowManager::Openbox
                   ? exists(ready)
                   : Holds(Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}), "window id");
    });
    if (!started)
        throw std::runtime_error("the window manager did not start");
    // Some window managers read the keyboard's map afresh at the first key pressed after they started,
    // and drop and take again their grabs of the keys that they bind: a key pressed meanwhile, such
    // as a test's first Alt+Tab, passes them by. So once the window manager takes requests, a key
    // that none binds goes first, and the rig waits until the window manager has taken it in. The
    // query after the key has the server handle the key before it answers.
    if (!AwaitWindowManager())
        throw std::runtime_error("the window manager takes no requests");
    Xdotool({"key", "shift", "getmouselocation"});
    if (!AwaitWindowManager())
        throw std::runtime_error("the window manager did not take in the first key");
}

Desktop::~Desktop()
{
    m_windowManager.reset();
    // Asked politely, the server takes its socket away with it.
    m_server->Terminate();
    unsetenv("DISPLAY");
}

std::optional<Window> Desktop::FindWindow(const std::string& title) const
{
    const std::vector<Window> windows = VisibleWindows(title);
    if (windows.empty())
        return std::nullopt;
    // A box that came up as its program started may be mapped before its owner.
    const auto box = std::ranges::find_if(windows.rbegin(), windows.rend(), &Window::IsOwned);
    return box != windows.rend() ? *box : windows.back();
}

int Desktop::CountWindows(const std::string& title) const
{
    return static_cast<int>(VisibleWindows(title).size());
}

Window Desktop::WaitForWindow(const std::string& title) const
{
    std::optional<Window> window;
    if (!WaitUntil([&] { return (window = FindWindow(title)).has_value(); }))
        throw std::runtime_error("no window \"" + title + "\" appeared");
    return *window;
}

std::string Desktop::CopyText(const std::string& title) const
{
    const auto clipboard = [](const std::string& target) {
        return Run({"sh", "-c", "xclip -selection clipboard -out -target " + target + " 2>/dev/null"});
    };
    // The time at which the clipboard was last taken tells a new copy from an old one of the same text.
    const std::string before = clipboard("TIMESTAMP");
    WaitForWindow(title).Activate();
    Key("ctrl+c");
    const bool copied = WaitUntil([&] {
        const std::string taken = clipboard("TIMESTAMP");
        return !taken.empty() && taken != before;
    });
    if (!copied)
        throw std::runtime_error("nothing was copied from \"" + title + "\"");
    return clipboard("UTF8_STRING");
}

Window Desktop::WaitForMainWindow(const std::string& title) const
{
    std::vector<Window> windows;
    if (!WaitUntil([&] { return !(windows = VisibleWindows(title, false)).empty(); }))
        throw std::runtime_error("no main window \"" + title + "\" appeared");
    return windows.back();
}

bool Desktop::AwaitWindowManager() const
{
    return !g_managed || rig::AwaitWindowManager();
}

void Desktop::PauseWindowManager(bool paused)
{
    // A window manager may run under a helper of its own, in its process group.
    if (m_windowManager)
        kill(-m_windowManager->Id(), paused ? SIGSTOP : SIGCONT);
}

struct RequestWatch::Connection {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> server{xcb_connect(nullptr, nullptr),
                                                                        xcb_disconnect};
};

// Requests are sent to the root window, where anyone may hear them who listens for changes to it.
RequestWatch::RequestWatch() : m_connection(std::make_unique<Connection>())
{
    xcb_connection_t* const server = m_connection->server.get();
    if (xcb_connection_has_error(server))
        throw std::runtime_error("the display took no connection");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(server)).data->root;
    const std::uint32_t heard = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const auto selected = xcb_request_check(
        server, xcb_change_window_attributes_checked(server, root, XCB_CW_EVENT_MASK, &heard));
    std::free(selected);
}

RequestWatch::~RequestWatch() = default;

bool RequestWatch::Await(const std::string& request, const Window& window, std::chrono::milliseconds limit)
{
    xcb_connection_t* const server = m_connection->server.get();
    const xcb_atom_t type = Atom(server, request);
    const xcb_window_t id = std::stoul(window.id);
    constexpr std::uint8_t kSentByAnother = 0x80;
    return WaitUntil(
        [&] {
            while (const std::unique_ptr<xcb_generic_event_t, decltype(&free)> event{
                xcb_poll_for_event(server), free}) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
                if ((event->response_type & ~kSentByAnother) == XCB_CLIENT_MESSAGE && message->type == type &&
                    message->window == id)
                    return true;
            }
            return false;
        },
        limit);
}

bool Desktop::WaitUntilGone(const std::string& title) const
{
    return WaitUntil([&] { return !FindWindow(title); });
}

std::vector<Window> Desktop::Stacking() const
{
    if (g_managed) {
        std::vector<Window> windows = WindowsIn(Run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}));
        std::erase_if(windows, [](const Window& window) { return !window.IsVisible(); });
        return windows;
    }
    std::vector<Window> windows = RootChildren();
    std::erase_if(windows, [](const Window& window) { return !window.IsVisible(); });
    std::ranges::reverse(windows);
    return windows;
}

void Desktop::MoveMouse(Point to) const
{
    Xdotool({"mousemove", std::to_string(to.x), std::to_string(to.y)});
}

void Desktop::Press(MouseButton button) const
{
    Xdotool({"mousedown", ButtonName(button)});
}

void Desktop::Release(MouseButton button) const
{
    Xdotool({"mouseup", ButtonName(button)});
}

void Desktop::Click(Point at, MouseButton button) const
{
    MoveMouse(at);
    Press(button);
    Release(button);
}

void Desktop::DoubleClick(Point at) const
{
    MoveMouse(at);
    Xdotool({"click", "--repeat", "2", "--delay", "20", ButtonName(MouseButton::Left)});
}

void Desktop::Drag(Point from, Point to, MouseButton button) const
{
    MoveMouse(from);
    Press(button);
    MoveMouse({(from.x + to.x) / 2, (from.y + to.y) / 2});
    MoveMouse(to);
    Release(button);
}

void Desktop::Key(const std::string& keys) const
{
    Arguments arguments = Split(keys, " ");
    arguments.insert(arguments.begin(), "key");
    Xdotool(arguments);
}

void Desktop::Type(const std::string& text) const
{
    Xdotool({"type", "--", text});
}

// The server keeps its screen in a file: a header, then rows of blue, green, red and a spare byte.
Screenshot Desktop::Capture(Rect area) const
{
    constexpr int kPixelBytes = 4;
    constexpr int kRowBytes = kScreenSize.width * kPixelBytes;
    area = area.Intersected(Rect::At({}, kScreenSize));
    std::ifstream file(Sandbox() / "Xvfb_screen0", std::ios::binary);
    Screenshot shot{area.GetSize()};
    for (int y = area.top; y < area.bottom; ++y) {
        unsigned char row[kRowBytes] = {};
        file.seekg((y - kScreenSize.height) * kRowBytes, std::ios::end);
        file.read(reinterpret_cast<char*>(row), kRowBytes);
        for (int x = area.left; x < area.right; ++x) {
            const unsigned char* pixel = row + x * kPixelBytes;
            shot.pixels.push_back(Rgb(pixel[2], pixel[1], pixel[0]));
        }
    }
    return shot;
}

} // namespace rig
