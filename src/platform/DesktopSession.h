#pragma once

#include <sys/types.h>

#include <functional>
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
// abstract namespace): the holder of the listening socket's inode (from
// `procRoot`/net/unix and each process's descriptors), since the peer
// credentials of a connection name whoever called listen(), which for a
// server that forks into the background is its parent, long gone. Only when
// no holder can be read are the peer credentials asked. Nothing when no one
// listens there. A holder once found is kept while that process (the same
// pid and start time) still holds the socket; otherwise every process's
// descriptors are read again.
std::optional<pid_t> socketPeerPid(const std::string& path, const std::string& procRoot = "/proc");

// Whether a control group is a systemd service unit's (its last component
// ends in ".service") that is not an app's own: "app-<id>@<n>.service", and
// "dbus-<bus>-<name>@<n>.service" where `isDesktopID` knows <name>, are the
// apps the desktop started (decision 13). What such a unit runs is ended
// through the unit, never offered process by process.
bool isUnitManagedControlGroup(std::string_view group, const std::function<bool(const std::string&)>& isDesktopID);

// Whether a desktop entry "<id>.desktop" is installed in the applications
// folder of $XDG_DATA_HOME or of a folder of $XDG_DATA_DIRS.
bool hasDesktopEntry(const std::string& id);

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
