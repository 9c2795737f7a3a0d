/*
 * Asks an X server about its windows, desktop, tray and shell processes, and asks the window
 * manager to close windows. Each public query opens its own connection, finds the root where it
 * needs one, turns names into atoms, reads properties or selection owners, and disconnects on
 * return, so no connection or atom is kept between calls. Requests wait for their replies one
 * after another, so a call takes longer the more windows it inspects. Windows can vanish between
 * two requests, which is why replies are tested for null even for windows the server has just
 * listed.
 */
#include "platform/WindowServer.h"

#include <sys/socket.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vantry {

namespace {

// xcb hands out replies as malloc'd memory that the caller must release with free, not delete.
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A null reply may be passed in: unique_ptr does not run its deleter on null, so callers wrap
// first and test afterwards.
template <class Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// With onlyIfExists the server does not create the name, and answers XCB_ATOM_NONE if no client
// has interned it. A failed request gives the same value, so callers have one case to test.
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
    // Lets callers pass the result of atom() straight in: a name the server doesn't know reads as
    // a missing property, without a request that would fail.
    if (name == XCB_ATOM_NONE) return values;
    // The length limit counts 32-bit units, so at most 65,536 values (262,144 bytes) come back;
    // anything beyond that is cut off.
    auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 1 << 16), nullptr));
    // A missing property has format 0. One stored under another type comes back with no data, so
    // it also ends as an empty vector.
    if (!reply || reply->format != 32) return values;
    auto* data = static_cast<std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values.
    int count = xcb_get_property_value_length(reply.get()) / 4;
    values.assign(data, data + count);
    return values;
}

// Owns one server connection for the length of a scope. Replies are separate allocations and may
// outlive it, but requests need it open.
struct Connection {
    xcb_connection_t* connection = nullptr;
    int screen = 0;
    explicit Connection(const std::optional<std::string>& display)
        : connection(xcb_connect(display ? display->c_str() : nullptr, &screen)) {}
    ~Connection() {
        // xcb_connect returns an object even when it fails, and that object must be disconnected
        // too. Hence callers test xcb_connection_has_error and not just the pointer.
        if (connection) xcb_disconnect(connection);
    }
};

}  // namespace

namespace {

// The root window of the connection's default screen, or none.
std::optional<xcb_window_t> rootWindow(const Connection& link) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(link.connection));
    for (int i = 0; i < link.screen && screens.rem; ++i) xcb_screen_next(&screens);
    // The iterator has run out, so data points at no screen and must not be read.
    if (!screens.rem) return std::nullopt;
    return screens.data->root;
}

// What `read` finds from the display's root, on a connection open while it
// reads; nothing without a display, a sound connection or a root.
template <typename Read>
auto onRoot(const std::optional<std::string>& display, Read read) -> decltype(read(nullptr, XCB_WINDOW_NONE)) {
    // With no display given, xcb_connect reads DISPLAY itself; when that is unset too there is
    // nothing to connect to. The nullopt returns mean that `read` has to return an optional.
    if (!display && !std::getenv("DISPLAY")) return std::nullopt;
    Connection link(display);
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return std::nullopt;
    const auto root = rootWindow(link);
    if (!root) return std::nullopt;
    // The result is complete before link is destroyed, so `read` must return plain values and
    // nothing that still needs the connection.
    return read(c, *root);
}

}  // namespace

namespace {

// The window the window manager marks active, with the root it lies in.
struct ActiveWindow {
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_window_t window = XCB_WINDOW_NONE;
};

// Takes an open connection so that the caller can go on to query the window it gets over the same
// one.
std::optional<ActiveWindow> activeWindow(const Connection& link) {
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return std::nullopt;
    const auto root = rootWindow(link);
    if (!root) return std::nullopt;
    const auto active = property32(c, *root, atom(c, "_NET_ACTIVE_WINDOW", true), XCB_ATOM_WINDOW);
    // A window manager may keep the property but set it to None while no window is active, so both
    // forms count as no active window.
    if (active.empty() || active.front() == XCB_WINDOW_NONE) return std::nullopt;
    return ActiveWindow{*root, active.front()};
}

}  // namespace

// Relies on the _NET_WM_PID the client wrote on its own window. It does not ask the server as
// windowOwnerPid does, so a client that doesn't set the property gives none.
std::optional<std::int32_t> activeWindowOwnerPid(const std::optional<std::string>& display) {
    if (!display && !std::getenv("DISPLAY")) return std::nullopt;
    Connection link(display);
    const auto active = activeWindow(link);
    if (!active) return std::nullopt;
    xcb_connection_t* c = link.connection;
    const auto pid = property32(c, active->window, atom(c, "_NET_WM_PID", true), XCB_ATOM_CARDINAL);
    if (pid.empty() || pid.front() == 0) return std::nullopt;
    return static_cast<std::int32_t>(pid.front());
}

// Gives the active window's bounds only if its state list holds the full-screen atom. A
// full-screen window that isn't active is not reported.
std::optional<WindowServerEntry::Bounds> activeFullScreenWindow(const std::optional<std::string>& display) {
    if (!display && !std::getenv("DISPLAY")) return std::nullopt;
    Connection link(display);
    const auto active = activeWindow(link);
    if (!active) return std::nullopt;
    xcb_connection_t* c = link.connection;
    const xcb_atom_t fullScreen = atom(c, "_NET_WM_STATE_FULLSCREEN", true);
    const auto states = property32(c, active->window, atom(c, "_NET_WM_STATE", true), XCB_ATOM_ATOM);
    // When the server doesn't know the full-screen atom no window can carry it, and XCB_ATOM_NONE
    // must not be searched for as if it were a state.
    if (fullScreen == XCB_ATOM_NONE || std::find(states.begin(), states.end(), fullScreen) == states.end())
        return std::nullopt;
    auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, active->window), nullptr));
    // Geometry positions are relative to the parent, often a frame added by the window manager.
    // Translating the window's 0,0 to the root gives screen coordinates: a window at 4,30 in a
    // frame at 100,50 lands at 104,80, borders aside.
    auto origin = owned(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, active->window, active->root, 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    return WindowServerEntry::Bounds{static_cast<double>(origin->dst_x), static_cast<double>(origin->dst_y),
                                     static_cast<double>(geometry->width), static_cast<double>(geometry->height)};
}

std::optional<std::uint32_t> currentDesktop(const std::optional<std::string>& display) {
    return onRoot(display, [](xcb_connection_t* c, xcb_window_t root) -> std::optional<std::uint32_t> {
        const auto desktop = property32(c, root, atom(c, "_NET_CURRENT_DESKTOP", true), XCB_ATOM_CARDINAL);
        // Desktops count from 0, so a value of 0 is a real answer and only an empty property means
        // none.
        if (desktop.empty()) return std::nullopt;
        return desktop.front();
    });
}

// Lists the managed windows that are showing, front to back. An empty result covers both no
// windows and no usable server; the two can't be told apart here.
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
    // If no client has interned this name, the type lookup below comes back empty and the window
    // counts as normal.
    const xcb_atom_t windowType = atom(c, "_NET_WM_WINDOW_TYPE", true);
    const xcb_atom_t typeNormal = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL", true);
    const xcb_atom_t typeDialog = atom(c, "_NET_WM_WINDOW_TYPE_DIALOG", true);
    const xcb_atom_t state = atom(c, "_NET_WM_STATE", true);
    const xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN", true);

    auto windows = property32(c, root, stacking, XCB_ATOM_WINDOW);
    std::reverse(windows.begin(), windows.end());  // the list runs bottom to top
    for (xcb_window_t window : windows) {
        auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        // A null reply means the window went away after the list was read. Viewable requires its
        // ancestors to be mapped as well, so windows inside an unmapped frame are dropped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        auto states = property32(c, window, state, XCB_ATOM_ATOM);
        // A window can be mapped and still be marked hidden by the window manager, so the map
        // state alone is not enough.
        if (hidden != XCB_ATOM_NONE && std::find(states.begin(), states.end(), hidden) != states.end()) continue;

        WindowServerEntry entry;
        // Without the property the entry stays in the list with its default ownerPid.
        if (auto pid = property32(c, window, wmPid, XCB_ATOM_CARDINAL); !pid.empty()) {
            entry.ownerPid = static_cast<std::int32_t>(pid.front());
        }
        auto types = property32(c, window, windowType, XCB_ATOM_ATOM);
        // Types are listed in order of preference and only the first is looked at; a window that
        // states none is taken as normal. A dock gets layer 1, a dialog layer 0.
        bool normal = types.empty() || types.front() == typeNormal || types.front() == typeDialog;
        entry.layer = normal ? 0 : 1;
        auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        auto origin = owned(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
        // If the window vanishes between the two requests the entry is still added, with its
        // bounds left as constructed.
        if (geometry && origin) {
            entry.bounds = WindowServerEntry::Bounds{static_cast<double>(origin->dst_x), static_cast<double>(origin->dst_y),
                                                     static_cast<double>(geometry->width),
                                                     static_cast<double>(geometry->height)};
        }
        entries.push_back(entry);
    }
    return entries;
}

namespace {

// The owner of a selection, or none.
std::optional<xcb_window_t> selectionOwner(xcb_connection_t* c, const std::string& name) {
    const xcb_atom_t selection = atom(c, name.c_str(), true);
    // A selection whose name was never interned can't have an owner, so the second request is
    // skipped.
    if (selection == XCB_ATOM_NONE) return std::nullopt;
    auto reply = owned(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (!reply || reply->owner == XCB_WINDOW_NONE) return std::nullopt;
    return reply->owner;
}

// The process of the client that made the window: the server's own record
// where the X-Resource extension answers (local clients), else the
// window's _NET_WM_PID.
std::optional<std::int32_t> windowOwnerPid(xcb_connection_t* c, xcb_window_t window, bool resources) {
    if (resources) {
        // Any window id stands for the client that created it. The mask asks just for the process
        // id, which the server knows only for clients on its own machine.
        xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto reply = owned(xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr));
        if (reply) {
            for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem; xcb_res_client_id_value_next(&ids)) {
                // Answers carry the kind of id they hold; another kind, or one with no 32-bit word
                // in it, must not be read as a process id.
                if (!(ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
                if (xcb_res_client_id_value_value_length(ids.data) < 1) continue;
                const auto pid = static_cast<std::int32_t>(*xcb_res_client_id_value_value(ids.data));
                if (pid > 0) return pid;
            }
        }
    }
    // Reached when the extension wasn't asked or gave no positive id. This value is the client's
    // own claim, and for a remote client it numbers a process on that client's machine.
    const auto pid = property32(c, window, atom(c, "_NET_WM_PID", true), XCB_ATOM_CARDINAL);
    if (pid.empty() || pid.front() == 0) return std::nullopt;
    return static_cast<std::int32_t>(pid.front());
}

// Ignores a missing pid and keeps the order of first sight: adding 7, 9, 7 leaves 7, 9.
void addOnce(std::vector<std::int32_t>& pids, std::optional<std::int32_t> pid) {
    if (pid && std::find(pids.begin(), pids.end(), *pid) == pids.end()) pids.push_back(*pid);
}

}  // namespace

// Asks the window manager to close the listed processes' windows and does not wait for them to go.
// An application may still prompt or refuse, so `asked` holds the windows requested, not the
// windows closed.
WindowCloseRequest closeWindowsOwnedBy(const std::vector<std::int32_t>& pids, const std::optional<std::string>& display) {
    WindowCloseRequest request;
    if (pids.empty() || (!display && !std::getenv("DISPLAY"))) return request;
    Connection link(display);
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return request;
    const auto root = rootWindow(link);
    if (!root) return request;
    const xcb_atom_t close = atom(c, "_NET_CLOSE_WINDOW", true);
    // If the name was never interned, no window manager announces support for the request, so
    // `asked` stays empty and nothing is sent.
    if (close == XCB_ATOM_NONE) return request;
    for (auto window : property32(c, *root, atom(c, "_NET_CLIENT_LIST", true), XCB_ATOM_WINDOW)) {
        const auto owner = windowOwnerPid(c, window, true);
        // A window whose owner can't be found is left alone instead of being guessed at.
        if (!owner || std::find(pids.begin(), pids.end(), *owner) == pids.end()) continue;
        // Zeroed so that the data words not set below go out as 0.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = close;
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = 2;  // a pager or taskbar asks, as the user would
        // The event names the client window but is sent to the root with the substructure masks,
        // which is how a window manager receives such requests.
        xcb_send_event(c, 0, *root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
        request.asked.push_back(window);
    }
    // A reply comes only after the server has handled every request before
    // it: the close requests are delivered, not just written to a buffer.
    auto focus = owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Stays false if the connection broke on the way, in which case windows in `asked` may not
    // have received their request.
    request.answered = focus != nullptr && !xcb_connection_has_error(c);
    return request;
}

// Keeps "couldn't ask" apart from "no windows", which property32 would merge into one empty
// vector; that is why the property is read directly here.
std::optional<std::vector<std::uint32_t>> clientWindows(const std::optional<std::string>& display) {
    return onRoot(display, [](xcb_connection_t* c, xcb_window_t root) -> std::optional<std::vector<std::uint32_t>> {
        const xcb_atom_t list = atom(c, "_NET_CLIENT_LIST", true);
        if (list == XCB_ATOM_NONE) return std::nullopt;
        auto reply =
            owned(xcb_get_property_reply(c, xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
        if (!reply || xcb_connection_has_error(c)) return std::nullopt;
        std::vector<std::uint32_t> windows;
        // A root without the property answers with format 0 and gives an empty list, not none.
        if (reply->format == 32) {
            auto* data = static_cast<std::uint32_t*>(xcb_get_property_value(reply.get()));
            windows.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
        }
        return windows;
    });
}

// Finds the processes behind the desktop: server, window manager, compositor, tray, docks and
// desktop windows. Parts are filled in one by one and a failure leaves its own part unset, so
// callers must expect a partly filled result.
DesktopShellWindows desktopShellWindows(const std::optional<std::string>& display) {
    DesktopShellWindows found;
    if (!display && !std::getenv("DISPLAY")) return found;
    Connection link(display);
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return found;
    const auto rootFound = rootWindow(link);
    if (!rootFound) return found;
    const xcb_window_t root = *rootFound;

    // A local server is the peer of the connection's own socket.
    ucred peer{};
    socklen_t length = sizeof peer;
    // Over TCP the kernel has no peer process to report, so the server stays unset.
    if (::getsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.pid > 0) {
        found.server = peer.pid;
    }

    // This reply belongs to xcb's cache and must not be freed, so it is not wrapped in owned().
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_res_id);
    bool resources = extension && extension->present;
    if (resources) {
        // Client ids came with version 1.2.
        auto version = owned(xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr));
        // 1.2 and 2.0 pass, 1.1 does not; windowOwnerPid then goes straight to the window
        // property.
        resources = version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
    }
    const std::string screen = std::to_string(link.screen);
    if (auto owner = selectionOwner(c, "WM_S" + screen)) found.windowManager = windowOwnerPid(c, *owner, resources);
    // Not all window managers hold the WM_S selection, or their owner window may give no pid. The
    // check window that the root names is then tried instead.
    if (!found.windowManager) {
        const auto check = property32(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK", true), XCB_ATOM_WINDOW);
        if (!check.empty() && check.front() != XCB_WINDOW_NONE) found.windowManager = windowOwnerPid(c, check.front(), resources);
    }
    if (auto owner = selectionOwner(c, "_NET_WM_CM_S" + screen)) found.compositor = windowOwnerPid(c, *owner, resources);
    if (auto owner = selectionOwner(c, "_NET_SYSTEM_TRAY_S" + screen)) found.tray = windowOwnerPid(c, *owner, resources);

    // Dock and desktop windows: the managed ones the window manager lists,
    // and those straight under the root (unmanaged, or before reparenting).
    const xcb_atom_t windowType = atom(c, "_NET_WM_WINDOW_TYPE", true);
    const xcb_atom_t typeDock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK", true);
    const xcb_atom_t typeDesktop = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP", true);
    // With neither type interned no window can be a dock or a desktop, so the walk over the
    // windows is skipped.
    if (windowType == XCB_ATOM_NONE || (typeDock == XCB_ATOM_NONE && typeDesktop == XCB_ATOM_NONE)) return found;
    std::vector<xcb_window_t> windows;
    for (auto id : property32(c, root, atom(c, "_NET_CLIENT_LIST", true), XCB_ATOM_WINDOW)) windows.push_back(id);
    if (auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr))) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree.get()));
    }
    // A managed window that sits directly under the root is in both lists. unique drops only
    // neighbours, so the sort must come first.
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    for (xcb_window_t window : windows) {
        const auto types = property32(c, window, windowType, XCB_ATOM_ATOM);
        // Searches the whole type list, where onScreenWindowList looks at the first entry alone.
        const bool dock = typeDock != XCB_ATOM_NONE && std::find(types.begin(), types.end(), typeDock) != types.end();
        const bool desktop =
            typeDesktop != XCB_ATOM_NONE && std::find(types.begin(), types.end(), typeDesktop) != types.end();
        // One process may own several docks, for example one per monitor; it is recorded once.
        if (dock) addOnce(found.docks, windowOwnerPid(c, window, resources));
        if (desktop) addOnce(found.desktops, windowOwnerPid(c, window, resources));
    }
    return found;
}

std::optional<bool> compositorRunning(const std::optional<std::string>& display) {
    if (!display && !std::getenv("DISPLAY")) return std::nullopt;
    Connection link(display);
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return std::nullopt;
    const bool present = selectionOwner(c, "_NET_WM_CM_S" + std::to_string(link.screen)).has_value();
    // selectionOwner returns none both for an unowned selection and for a lost connection. Testing
    // again turns the second case into "unknown" so that it isn't reported as false.
    if (xcb_connection_has_error(c)) return std::nullopt;
    return present;
}

std::optional<std::uint8_t> selectionNoticeEvent(const std::optional<std::string>& display) {
    if (!display && !std::getenv("DISPLAY")) return std::nullopt;
    Connection link(display);
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return std::nullopt;
    static constexpr char kName[] = "XFIXES";
    // sizeof counts the terminating zero, so 7 - 1 = 6 characters are sent.
    auto reply = owned(xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr));
    if (!reply || !reply->present) return std::nullopt;
    // The server assigns extension event numbers at run time, so the number has to be asked for
    // and can't be a constant.
    return reply->first_event;  // XFixesSelectionNotify is the extension's first event
}

std::optional<TrayInk> systemTrayInk(const std::optional<std::string>& display) {
    if (!display && !std::getenv("DISPLAY")) return std::nullopt;
    Connection link(display);
    xcb_connection_t* c = link.connection;
    if (!c || xcb_connection_has_error(c)) return std::nullopt;
    const auto owner = selectionOwner(c, "_NET_SYSTEM_TRAY_S" + std::to_string(link.screen));
    if (!owner) return std::nullopt;
    // Foreground, error, warning and success, each as red, green and blue.
    const auto colours = property32(c, *owner, atom(c, "_NET_SYSTEM_TRAY_COLORS", true), XCB_ATOM_CARDINAL);
    // Only the first three values, the foreground colour, are used, so a tray that publishes fewer
    // colours than the full set still gives an answer.
    if (colours.size() < 3) return std::nullopt;
    // Clamps before narrowing: 70,000 becomes 65,535, where a bare cast would wrap to 4,464.
    auto channel = [](std::uint32_t value) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 0xffff)); };
    return TrayInk{channel(colours[0]), channel(colours[1]), channel(colours[2])};
}

}  // namespace vantry
