#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What a process does for the desktop session itself (never the user's work,
// never the user's to pause or quit).
enum class SessionRole {
    displayServer,   // the X server or the Wayland compositor
    windowManager,
    compositor,
    panel,           // a dock, panel or bar
    tray,            // the system tray's manager
    desktopWindow,   // the desktop's own background window
    sessionBus,      // the session's message bus (its direct children are its activated services)
    audio,           // the sound server
    sessionLeader,   // the leader of a login session of the user
};

struct SessionAnchor {
    pid_t pid = 0;
    SessionRole role = SessionRole::displayServer;
    friend bool operator==(const SessionAnchor&, const SessionAnchor&) = default;
};

// Where the desktop session can be asked about itself.
struct SessionPlaces {
    std::optional<std::string> display;  // an X11 display name ($DISPLAY)
    // Unix sockets whose listening process is part of the session, with the
    // role it plays: the Wayland display, the session bus, the sound servers.
    // A name starting with "@" is in the abstract namespace.
    std::vector<std::pair<std::string, SessionRole>> sockets;
    std::string loginSessionsFolder = "/run/systemd/sessions";
    uid_t uid = 0;

    // This process's: $DISPLAY, $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY, the real
    // user id, and, unless the user's service manager runs (it keeps those
    // servers in its session units), the unix addresses of
    // $DBUS_SESSION_BUS_ADDRESS, $XDG_RUNTIME_DIR/pulse/native and
    // $XDG_RUNTIME_DIR/pipewire-0.
    static SessionPlaces ofThisProcess();
};

// The processes that hold the desktop session together, found from the
// outside rather than by their names: the display server (the peer of the X
// connection or of the Wayland socket), the window manager, compositor and
// tray manager (the X clients owning the ICCCM "WM_S<n>", "_NET_WM_CM_S<n>"
// and "_NET_SYSTEM_TRAY_S<n>" selections), the owners of dock and desktop
// windows, the session bus and sound servers (the peers of their sockets),
// and the leaders logind records for the user's sessions. A pid may be listed
// under several roles. Whatever cannot be asked adds nothing.
std::vector<SessionAnchor> desktopSessionAnchors(const SessionPlaces& places);

// The process listening on the Unix stream socket at `path` ("@name" for the
// abstract namespace), read from the connection's peer credentials; nothing
// when no one answers there.
std::optional<pid_t> socketPeerPid(const std::string& path);

// Whether a control group of the unified hierarchy is one where the user's
// service manager runs the session itself: the manager's own "init.scope",
// anything under "session.slice", and the units of the session bus, the
// desktop portals and the sound servers. Apps the desktop starts live in
// "app.slice" and are not.
bool isSessionControlGroup(std::string_view group);

// The leaders of the user's login sessions, from logind's session records
// ("UID=" and "LEADER=" lines of each file in `folder`).
std::vector<pid_t> loginSessionLeaders(const std::string& folder, uid_t uid);

}  // namespace vantry
