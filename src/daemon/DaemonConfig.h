#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantry::daemon {

// A tool the daemon runs as root, always by absolute path.
struct ToolPath {
    std::string path;
    // When the path does not exist, look for the same name in the standard
    // system folders (Debian keeps lsof in /usr/bin); never in a caller's PATH.
    bool lookUpInSystemFolders = true;
};

struct DaemonTools {
    ToolPath shell{"/bin/sh"};
    ToolPath lsof{"/usr/sbin/lsof"};
    // The checkup's readings: fixed programs, run with fixed arguments.
    ToolPath nft{"/usr/sbin/nft"};
    ToolPath smartctl{"/usr/sbin/smartctl"};
    ToolPath btrfs{"/usr/bin/btrfs"};
    ToolPath lvs{"/usr/sbin/lvs"};
    // The DNS caches the "dns" task flushes: systemd-resolved's, else nscd's.
    ToolPath resolvectl{"/usr/bin/resolvectl"};
    ToolPath nscd{"/usr/sbin/nscd"};
    // What the "launchservices" task rebuilds the system's "Open With" lists with.
    ToolPath updateDesktopDatabase{"/usr/bin/update-desktop-database"};
    ToolPath updateMimeDatabase{"/usr/bin/update-mime-database"};
};

// How many connections the helper holds and for how long.
struct ServerLimits {
    std::size_t connectionsPerUser = 32;
    std::size_t connectionsInAll = 128;
    // A connection with no request in hand and nothing sent for this long is
    // closed (unless its requests keep a fan forced).
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
    // With no connection for this long the helper exits; its socket unit
    // starts it again at the next connection. None: it stays.
    std::optional<std::chrono::milliseconds> exitWhenIdle;
    // Requests served at once, whatever the number of connections.
    std::size_t workers = 4;
    // The frame lengths all connections together may have announced and not
    // yet delivered; a frame past it is refused and its connection closed.
    std::size_t announcedBytesInAll = 96u * 1024 * 1024;
};

// How the daemon runs. With no arguments it is the production daemon: the
// listening socket comes from systemd, the only admitted caller is the
// installed app. The arguments configure the test mode the harness uses.
struct DaemonConfig {
    // Test mode: listen on this path instead of the socket systemd passes.
    std::optional<std::string> socketPath;
    std::vector<std::string> allowedClients;
    std::string hwmonRoot = "/sys/class/hwmon";
    // The fans the daemon forced, kept where only root writes and a restart
    // of the machine clears.
    std::string fanRecordPath = "/run/com.vantry.bellows.fans";
    std::string systemRoot = "/";
    DaemonTools tools;
    // Hand every fan back to automatic control and exit (the service's stop step).
    bool handBackFansOnly = false;
    // The maintenance entry: run these task ids of the allow-list once, print
    // their results and exit (what the administrator prompt starts).
    std::optional<std::vector<std::string>> maintenanceTaskIDs;
    ServerLimits limits;
    // polkit authorises every request. Only the test mode (a socket of its
    // own) may do without, for the tests of everything else.
    bool authorizeWithPolkit = true;
    // Other users' things are for uid 0 and this group's members.
    std::string administratorsGroup = "sudo";
};

// --socket PATH, --allow-client PATH (repeatable), --hwmon-root DIR,
// --idle-timeout SECONDS, --exit-when-idle SECONDS, --administrators GROUP,
// --without-polkit (with --socket only),
// --fan-record FILE, --system-root DIR, --tool NAME=PATH (sh, lsof, nft,
// smartctl, btrfs, lvs, resolvectl, nscd,
// update-desktop-database, update-mime-database), --hand-back-fans, and
// --run-maintenance ID..., which takes every argument after it as a task id.
// Started by the administrator prompt (pkexec sets PKEXEC_UID), the
// maintenance entry takes task ids and nothing else, so the prompt can
// never hand root a tool of the caller's choosing.
std::expected<DaemonConfig, std::string> parseDaemonArguments(const std::vector<std::string>& arguments,
                                                              bool startedByPrompt = false);

}  // namespace vantry::daemon
