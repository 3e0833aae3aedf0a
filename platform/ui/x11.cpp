#include "platform/ui/x11.h"

#include "platform/base/releaser.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace x11 {
namespace {

constexpr std::uint32_t kMostPropertyWords = 1024;
constexpr std::uint32_t kFromTaskList = 2;

xcb_connection_t* Connection()
{
    const auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

template <class Answer>
auto Own(Answer* answer)
{
    return Owned<Answer, std::free>(answer);
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

xcb_atom_t Atom(std::string_view name)
{
    const auto request = xcb_intern_atom(Connection(), false, name.size(), name.data());
    const auto answer = Own(xcb_intern_atom_reply(Connection(), request, nullptr));
    return answer ? answer->atom : 0;
}

std::string Property(xcb_window_t window, std::string_view name)
{
    const auto request =
        xcb_get_property(Connection(), false, window, Atom(name), XCB_ATOM_ANY, 0, kMostPropertyWords);
    const auto answer = Own(xcb_get_property_reply(Connection(), request, nullptr));
    if (!answer)
        return {};
    return std::string(static_cast<char*>(xcb_get_property_value(answer.get())),
                       xcb_get_property_value_length(answer.get()));
}

// The head of a device event of the input extension, through which the toolkit takes the mouse.
struct DeviceEvent {
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t eventType;
    std::uint16_t device;
    std::uint32_t time;
    std::uint32_t detail;
    std::uint32_t root;
    std::uint32_t window;
};

std::uint8_t InputExtension()
{
    constexpr std::string_view kName = "XInputExtension";
    const auto answer = Own(xcb_query_extension_reply(
        Connection(), xcb_query_extension(Connection(), kName.size(), kName.data()), nullptr));
    return answer && answer->present ? answer->major_opcode : 0;
}

class PressWatch : public QAbstractNativeEventFilter {
public:
    explicit PressWatch(std::function<void(std::uint32_t)> pressed) : m_pressed(std::move(pressed)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & ~kSentByAnother;
        if (kind == XCB_BUTTON_PRESS) {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            if (IsClick(press->detail))
                m_pressed(press->event);
        }
        const auto* device = static_cast<const DeviceEvent*>(message);
        if (kind == XCB_GE_GENERIC && m_extension && device->extension == m_extension &&
            device->eventType == kDeviceButtonPress && IsClick(device->detail))
            m_pressed(device->window);
        return false;
    }

private:
    static constexpr std::uint8_t kSentByAnother = 0x80;
    static constexpr std::uint16_t kDeviceButtonPress = 4;
    // Buttons 4 to 7 are the wheel's turns, up, down, left and right. A turn is not a click, and
    // leaves the keyboard where it is.
    static constexpr std::uint32_t kLastClickButton = 3;

    static bool IsClick(std::uint32_t button) { return button >= 1 && button <= kLastClickButton; }
    std::function<void(std::uint32_t)> m_pressed;
    std::uint8_t m_extension = InputExtension();
};

} // namespace

bool IsConnectionLost()
{
    return Connection() && xcb_connection_has_error(Connection());
}

bool IsLeftButtonDown()
{
    if (!Connection())
        return false;
    const auto pointer =
        Own(xcb_query_pointer_reply(Connection(), xcb_query_pointer(Connection(), Root()), nullptr));
    return pointer && (pointer->mask & XCB_BUTTON_MASK_1);
}

namespace {

// Asks the window manager for something done to a window, as a task list or a pager asks.
void AskWindowManager(std::uint32_t window, const char* request, std::uint32_t first = 0,
                      std::uint32_t second = 0)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(request);
    message.data.data32[0] = kFromTaskList;
    message.data.data32[1] = first;
    message.data.data32[2] = second;
    xcb_send_event(Connection(), false, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(Connection());
}

} // namespace

void Activate(std::uint32_t window)
{
    if (Connection())
        AskWindowManager(window, "_NET_ACTIVE_WINDOW");
}

void PlaceBelow(std::uint32_t window, std::uint32_t above)
{
    if (Connection() && window != 0 && above != 0)
        AskWindowManager(window, "_NET_RESTACK_WINDOW", above, XCB_STACK_MODE_BELOW);
}

void TakeKeyboard(std::uint32_t window, bool takes)
{
    if (!Connection() || window == 0)
        return;
    // The hints' first word is their flags, the second whether the window takes input.
    constexpr std::uint32_t kHintWords = 9;
    constexpr std::uint32_t kInputHint = 1;
    std::array<std::uint32_t, kHintWords> hints{};
    const std::string stored = Property(window, "WM_HINTS");
    std::memcpy(hints.data(), stored.data(), std::min(stored.size(), sizeof hints));
    hints[0] |= kInputHint;
    hints[1] = takes ? 1 : 0;
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kHintWords, hints.data());

    // A window that offers to take the keyboard itself is offered it however it is hinted.
    const std::string listed = Property(window, "WM_PROTOCOLS");
    std::vector<xcb_atom_t> protocols(listed.size() / sizeof(xcb_atom_t));
    std::memcpy(protocols.data(), listed.data(), protocols.size() * sizeof(xcb_atom_t));
    const xcb_atom_t takeFocus = Atom("WM_TAKE_FOCUS");
    std::erase(protocols, takeFocus);
    if (takes)
        protocols.push_back(takeFocus);
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, window, Atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32,
                        protocols.size(), protocols.data());
    xcb_flush(Connection());
}

void WatchPresses(std::function<void(std::uint32_t window)> pressed)
{
    if (Connection())
        qGuiApp->installNativeEventFilter(new PressWatch(std::move(pressed)));
}

std::vector<DesktopWindow> ListWindows()
{
    std::vector<DesktopWindow> windows;
    const std::string ids = Connection() ? Property(Root(), "_NET_CLIENT_LIST") : "";
    for (std::size_t at = 0; at + sizeof(xcb_window_t) <= ids.size(); at += sizeof(xcb_window_t)) {
        xcb_window_t id;
        std::memcpy(&id, &ids[at], sizeof id);
        std::string title = Property(id, "_NET_WM_NAME");
        if (title.empty())
            title = Property(id, "WM_NAME");
        if (!title.empty())
            windows.push_back({id, title});
    }
    return windows;
}

} // namespace x11
