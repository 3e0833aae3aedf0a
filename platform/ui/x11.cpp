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

// The kind of an X event that the toolkit hands to a filter, whoever sent it; 0 for anything else.
std::uint8_t KindOf(const QByteArray& type, const void* message)
{
    constexpr std::uint8_t kSentByAnother = 0x80;
    if (type != "xcb_generic_event_t")
        return 0;
    return static_cast<const xcb_generic_event_t*>(message)->response_type & ~kSentByAnother;
}

class PressWatch : public QAbstractNativeEventFilter {
public:
    explicit PressWatch(std::function<void(std::uint32_t)> pressed) : m_pressed(std::move(pressed)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const std::uint8_t kind = KindOf(type, message);
        if (kind == XCB_BUTTON_PRESS) {
            const auto* press = static_cast<const xcb_button_press_event_t*>(message);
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
    static constexpr std::uint16_t kDeviceButtonPress = 4;
    // Buttons 4 to 7 are the wheel's turns, up, down, left and right. A turn is not a click, and
    // leaves the keyboard where it is.
    static constexpr std::uint32_t kLastClickButton = 3;

    static bool IsClick(std::uint32_t button) { return button >= 1 && button <= kLastClickButton; }
    std::function<void(std::uint32_t)> m_pressed;
    std::uint8_t m_extension = InputExtension();
};

// The toolkit asks the window manager to activate a window that is clicked, with a message to the
// root window that it hears itself and takes for the window's activation.
class ActivationRequestWatch : public QAbstractNativeEventFilter {
public:
    explicit ActivationRequestWatch(std::function<bool(std::uint32_t)> dropped)
        : m_dropped(std::move(dropped)), m_request(Atom("_NET_ACTIVE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (KindOf(type, message) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        return request->type == m_request && m_dropped(request->window);
    }

private:
    std::function<bool(std::uint32_t)> m_dropped;
    xcb_atom_t m_request;
};

class ShownWatch : public QAbstractNativeEventFilter {
public:
    using Changed = std::function<void(std::uint32_t, bool, std::uint32_t)>;

    explicit ShownWatch(Changed changed)
        : m_changed(std::move(changed)), m_wmState(Atom("WM_STATE")), m_netWmState(Atom("_NET_WM_STATE"))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (KindOf(type, message) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom == m_wmState || change->atom == m_netWmState) {
            m_changed(change->window, change->atom == m_wmState,
                      static_cast<const xcb_generic_event_t*>(message)->full_sequence);
        }
        return false;
    }

private:
    Changed m_changed;
    xcb_atom_t m_wmState;
    xcb_atom_t m_netWmState;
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

xcb_window_t WindowProperty(xcb_window_t window, std::string_view name)
{
    const std::string value = Property(window, name);
    xcb_window_t id = 0;
    if (value.size() >= sizeof id)
        std::memcpy(&id, value.data(), sizeof id);
    return id;
}

// The window that a window manager names itself on, which names itself in turn. A window manager that
// has gone leaves its name on the root window behind, but not the window.
xcb_window_t WindowManagerCheck()
{
    const xcb_window_t check = WindowProperty(Root(), "_NET_SUPPORTING_WM_CHECK");
    return check != 0 && WindowProperty(check, "_NET_SUPPORTING_WM_CHECK") == check ? check : 0;
}

// What the window manager that runs now says of itself, read afresh for each request: one that is
// starting names itself on its check window a moment before it lists what it supports, and another one
// that takes over may get a check window of the same number.
struct WindowManagerFacts {
    xcb_window_t check = 0;
    std::string supported;
    std::string name;

    bool Supports(std::string_view request) const
    {
        const xcb_atom_t atom = Atom(request);
        for (std::size_t at = 0; at + sizeof atom <= supported.size(); at += sizeof atom)
            if (std::memcmp(&supported[at], &atom, sizeof atom) == 0)
                return true;
        return false;
    }

    // Openbox takes a request to put a window under another for one to put it under all the others.
    bool PutsBelowAll() const { return name.starts_with("Openbox"); }
};

WindowManagerFacts WindowManager()
{
    WindowManagerFacts facts;
    facts.check = WindowManagerCheck();
    if (facts.check != 0) {
        facts.supported = Property(Root(), "_NET_SUPPORTED");
        facts.name = Property(facts.check, "_NET_WM_NAME");
    }
    return facts;
}

void RaiseItself(xcb_window_t window)
{
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(Connection(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

// Asks a window manager that takes no requests to restack windows for a window to be stacked next to
// another, with the request that it would have got, sent to the root window. Such a one takes a window
// that raises itself for a wish for the keyboard.
void AskToStack(xcb_window_t window, xcb_window_t sibling, std::uint8_t mode)
{
    xcb_configure_request_event_t request{};
    request.response_type = XCB_CONFIGURE_REQUEST;
    request.stack_mode = mode;
    request.parent = Root();
    request.window = window;
    request.sibling = sibling;
    request.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
    // Every event that is sent takes 32 bytes.
    std::array<char, 32> event{};
    static_assert(sizeof request <= event.size());
    std::memcpy(event.data(), &request, sizeof request);
    xcb_send_event(Connection(), false, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, event.data());
    xcb_flush(Connection());
}

// The window that the window manager has on top of the others, but for this one.
xcb_window_t TopmostBut(xcb_window_t window)
{
    const std::string ids = Property(Root(), "_NET_CLIENT_LIST_STACKING");
    for (std::size_t end = ids.size() / sizeof window * sizeof window; end >= sizeof window;
         end -= sizeof window) {
        xcb_window_t id;
        std::memcpy(&id, &ids[end - sizeof id], sizeof id);
        if (id != window)
            return id;
    }
    return 0;
}

} // namespace

void Activate(std::uint32_t window)
{
    if (!Connection())
        return;
    if (WindowManager().Supports("_NET_ACTIVE_WINDOW"))
        return AskWindowManager(window, "_NET_ACTIVE_WINDOW");
    // Nobody would answer the request: the window is brought up and given the keyboard directly.
    RaiseItself(window);
    xcb_set_input_focus(Connection(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(Connection());
}

void PlaceBelow(std::uint32_t window, std::uint32_t above)
{
    if (!Connection() || window == 0 || above == 0)
        return;
    const WindowManagerFacts manager = WindowManager();
    if (!manager.PutsBelowAll()) {
        if (manager.Supports("_NET_RESTACK_WINDOW"))
            return AskWindowManager(window, "_NET_RESTACK_WINDOW", above, XCB_STACK_MODE_BELOW);
        if (manager.check != 0)
            return AskToStack(window, above, XCB_STACK_MODE_BELOW);
    }
    // Raised one after the other, the upper one last, they end up together in that order, whether
    // or not a window manager stacks them.
    RaiseItself(window);
    RaiseItself(above);
    xcb_flush(Connection());
}

void Raise(std::uint32_t window)
{
    if (!Connection() || window == 0)
        return;
    const WindowManagerFacts manager = WindowManager();
    if (manager.Supports("_NET_RESTACK_WINDOW")) {
        // Some window managers take only the one, some only the other.
        RaiseItself(window);
        return AskWindowManager(window, "_NET_RESTACK_WINDOW", 0, XCB_STACK_MODE_ABOVE);
    }
    if (manager.check != 0) {
        if (const xcb_window_t top = TopmostBut(window))
            AskToStack(window, top, XCB_STACK_MODE_ABOVE);
        return;
    }
    RaiseItself(window);
    xcb_flush(Connection());
}

bool ListsWindowsByKeyboardHistory()
{
    return Connection() && WindowManager().name.starts_with("Xfwm4");
}

void HoldBack(std::uint32_t window, bool held, bool dialogActive)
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
    hints[1] = held && dialogActive ? 0 : 1;
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kHintWords, hints.data());

    // Offered the keyboard, the toolkit takes it for the window, whose keys it then drops, even while
    // the window manager gives the keyboard to the dialog.
    const std::string listed = Property(window, "WM_PROTOCOLS");
    std::vector<xcb_atom_t> protocols(listed.size() / sizeof(xcb_atom_t));
    std::memcpy(protocols.data(), listed.data(), protocols.size() * sizeof(xcb_atom_t));
    const xcb_atom_t takeFocus = Atom("WM_TAKE_FOCUS");
    std::erase(protocols, takeFocus);
    if (!held)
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

void KeepActivationRequests(std::function<bool(std::uint32_t window)> kept)
{
    if (Connection())
        qGuiApp->installNativeEventFilter(new ActivationRequestWatch(std::move(kept)));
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

Shown ReadShown(std::uint32_t window)
{
    if (!Connection() || window == 0)
        return Shown::Unknown;
    // WM_STATE's first word is the state: 1 for a window that is shown, 3 for one that is minimised.
    constexpr std::uint32_t kNormal = 1;
    constexpr std::uint32_t kIconic = 3;
    const std::string wmState = Property(window, "WM_STATE");
    std::uint32_t state = 0;
    if (wmState.size() >= sizeof state)
        std::memcpy(&state, wmState.data(), sizeof state);
    if (state != kNormal && state != kIconic)
        return Shown::Unknown;
    bool hidden = false;
    if (WindowManager().Supports("_NET_WM_STATE_HIDDEN")) {
        const std::string states = Property(window, "_NET_WM_STATE");
        const xcb_atom_t atom = Atom("_NET_WM_STATE_HIDDEN");
        for (std::size_t at = 0; at + sizeof atom <= states.size(); at += sizeof atom)
            hidden = hidden || std::memcmp(&states[at], &atom, sizeof atom) == 0;
        if (hidden != (state == kIconic))
            return Shown::Unknown;
    }
    return state == kIconic ? Shown::Minimized : Shown::Normal;
}

std::uint32_t MarkRequests()
{
    return Connection() ? xcb_no_operation(Connection()).sequence : 0;
}

void WatchShown(std::function<void(std::uint32_t window, bool wmState, std::uint32_t handled)> changed)
{
    if (Connection())
        qGuiApp->installNativeEventFilter(new ShownWatch(std::move(changed)));
}

} // namespace x11
