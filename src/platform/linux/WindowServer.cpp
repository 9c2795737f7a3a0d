#include "platform/WindowServer.h"

#include <xcb/xcb.h>

#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vantry {

namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name, bool onlyIfExists) {
    auto cookie = xcb_intern_atom(connection, static_cast<std::uint8_t>(onlyIfExists),
                                  static_cast<std::uint16_t>(std::strlen(name)), name);
    auto reply = owned(xcb_intern_atom_reply(connection, cookie, nullptr));
    if (!reply) return XCB_ATOM_NONE;
    return reply->atom;
}

// The 32-bit values of a property, empty when it is missing.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                      xcb_atom_t type) {
    std::vector<std::uint32_t> values;
    if (name == XCB_ATOM_NONE) return values;
    auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 1 << 16), nullptr));
    if (!reply || reply->format != 32) return values;
    auto* data = static_cast<std::uint32_t*>(xcb_get_property_value(reply.get()));
    int count = xcb_get_property_value_length(reply.get()) / 4;
    values.assign(data, data + count);
    return values;
}

struct Connection {
    xcb_connection_t* connection = nullptr;
    int screen = 0;
    explicit Connection(const std::optional<std::string>& display)
        : connection(xcb_connect(display ? display->c_str() : nullptr, &screen)) {}
    ~Connection() {
        if (connection) xcb_disconnect(connection);
    }
};

}  // namespace

namespace {

// The root window of the connection's default screen, or none.
std::optional<xcb_window_t> rootWindow(const Connection& link) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(link.connection));
    for (int i = 0; i < link.screen && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return std::nullopt;
    return screens.data->root;
}

}  // namespace

std::optional<std::int32_t> activeWindowOwnerPid(const std::optional<std::string>& display) {
    if (!display && !std::getenv("DISPLAY")) return std::nullopt;
    Connection link(display);
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return std::nullopt;
    const auto root = rootWindow(link);
    if (!root) return std::nullopt;
    const auto active = property32(c, *root, atom(c, "_NET_ACTIVE_WINDOW", true), XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_WINDOW_NONE) return std::nullopt;
    const auto pid = property32(c, active.front(), atom(c, "_NET_WM_PID", true), XCB_ATOM_CARDINAL);
    if (pid.empty() || pid.front() == 0) return std::nullopt;
    return static_cast<std::int32_t>(pid.front());
}

std::vector<WindowServerEntry> onScreenWindowList(const std::optional<std::string>& display) {
    std::vector<WindowServerEntry> entries;
    if (!display && !std::getenv("DISPLAY")) return entries;
    Connection link(display);
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return entries;

    const auto rootFound = rootWindow(link);
    if (!rootFound) return entries;
    const xcb_window_t root = *rootFound;

    const xcb_atom_t stacking = atom(c, "_NET_CLIENT_LIST_STACKING", true);
    if (stacking == XCB_ATOM_NONE) return entries;  // no window manager keeps the list
    const xcb_atom_t wmPid = atom(c, "_NET_WM_PID", true);
    const xcb_atom_t windowType = atom(c, "_NET_WM_WINDOW_TYPE", true);
    const xcb_atom_t typeNormal = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL", true);
    const xcb_atom_t typeDialog = atom(c, "_NET_WM_WINDOW_TYPE_DIALOG", true);
    const xcb_atom_t state = atom(c, "_NET_WM_STATE", true);
    const xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN", true);

    auto windows = property32(c, root, stacking, XCB_ATOM_WINDOW);
    std::reverse(windows.begin(), windows.end());  // the list runs bottom to top
    for (xcb_window_t window : windows) {
        auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        auto states = property32(c, window, state, XCB_ATOM_ATOM);
        if (hidden != XCB_ATOM_NONE && std::find(states.begin(), states.end(), hidden) != states.end()) continue;

        WindowServerEntry entry;
        if (auto pid = property32(c, window, wmPid, XCB_ATOM_CARDINAL); !pid.empty()) {
            entry.ownerPid = static_cast<std::int32_t>(pid.front());
        }
        auto types = property32(c, window, windowType, XCB_ATOM_ATOM);
        bool normal = types.empty() || types.front() == typeNormal || types.front() == typeDialog;
        entry.layer = normal ? 0 : 1;
        auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        auto origin = owned(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
        if (geometry && origin) {
            entry.bounds = WindowServerEntry::Bounds{static_cast<double>(origin->dst_x), static_cast<double>(origin->dst_y),
                                                     static_cast<double>(geometry->width),
                                                     static_cast<double>(geometry->height)};
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace vantry
