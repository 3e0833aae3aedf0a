#include "platform/ui/x11.h"

#include "platform/base/releaser.h"

#include <QGuiApplication>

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

void Activate(std::uint32_t window)
{
    if (!Connection())
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom("_NET_ACTIVE_WINDOW");
    request.data.data32[0] = kFromTaskList;
    xcb_send_event(Connection(), false, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(Connection());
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
