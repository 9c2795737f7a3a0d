#include "platform/DesktopSession.h"

#include "platform/AtomicFile.h"
#include "platform/PlaceFitness.h"
#include "platform/ProcessControl.h"
#include "platform/SocketOwners.h"
#include "platform/WindowServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace vantry {

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// The unix socket addresses of a D-Bus address list ("unix:path=/run/...,guid=...;
// unix:abstract=/tmp/dbus-..."): paths as they are, abstract names with "@".
std::vector<std::string> busSocketsOf(std::string_view address) {
    std::vector<std::string> sockets;
    while (!address.empty()) {
        const auto end = address.find(';');
        std::string_view entry = address.substr(0, end);
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
        if (!entry.starts_with("unix:")) continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const auto comma = entry.find(',');
            std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            // Escaped bytes ("%2d") are rare in socket paths; such an address is skipped.
            if (pair.find('%') != std::string_view::npos) continue;
            if (pair.starts_with("path=")) sockets.emplace_back(pair.substr(5));
            if (pair.starts_with("abstract=")) sockets.push_back("@" + std::string(pair.substr(9)));
        }
    }
    return sockets;
}

}  // namespace

SessionPlaces SessionPlaces::ofThisProcess() {
    SessionPlaces places;
    places.display = variable("DISPLAY");
    places.uid = ::getuid();
    const auto runtime = variable("XDG_RUNTIME_DIR");
    if (auto wayland = variable("WAYLAND_DISPLAY")) {
        if (wayland->starts_with('/')) places.sockets.emplace_back(*wayland, SessionRole::displayServer);
        else if (runtime) places.sockets.emplace_back(*runtime + "/" + *wayland, SessionRole::displayServer);
    }
    // Under the user's service manager the bus and sound servers run in its
    // session units, which their control groups tell, and their sockets may
    // be the manager's own: knocking would start a server that was not
    // running. Only without it are the listeners asked.
    std::error_code error;
    if (runtime && std::filesystem::is_directory(*runtime + "/systemd", error)) return places;
    if (auto bus = variable("DBUS_SESSION_BUS_ADDRESS")) {
        for (auto& socket : busSocketsOf(*bus)) places.sockets.emplace_back(std::move(socket), SessionRole::sessionBus);
    } else if (runtime) {
        places.sockets.emplace_back(*runtime + "/bus", SessionRole::sessionBus);
    }
    if (runtime) {
        places.sockets.emplace_back(*runtime + "/pulse/native", SessionRole::audio);
        places.sockets.emplace_back(*runtime + "/pipewire-0", SessionRole::audio);
    }
    return places;
}

namespace {

// The inode of the socket listening at `path`, from the kernel's table of
// Unix sockets.
std::optional<unsigned long> listeningInode(const std::string& path, const std::string& procRoot) {
    constexpr unsigned long kAcceptsConnections = 0x10000;  // __SO_ACCEPTCON
    for (const UnixSocketRow& row : readUnixSocketTable(procRoot)) {
        if ((row.flags & kAcceptsConnections) && row.type == SOCK_STREAM && row.path == path) return row.inode;
    }
    return std::nullopt;
}

// Whether the process's descriptors hold the socket inode.
bool holdsSocket(pid_t pid, const std::string& wanted, const std::string& procRoot) {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(procRoot + "/" + std::to_string(pid) + "/fd", error)) {
        std::error_code link;
        if (std::filesystem::read_symlink(fd.path(), link).native() == wanted) return true;
    }
    return false;
}

// The first process (by pid) holding a descriptor for the socket inode.
std::optional<pid_t> walkForHolder(const std::string& wanted, const std::string& procRoot) {
    std::optional<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(procRoot, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const pid_t pid = static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
        if (found && pid >= *found) continue;
        if (holdsSocket(pid, wanted, procRoot)) found = pid;
    }
    return found;
}

// The holder of a listening socket, found once by a walk of every process's
// descriptors and kept while that very process (its pid with the same start
// time) still holds the socket: a listener outlives many questions, and the
// walk is what costs.
std::optional<pid_t> holderOf(unsigned long inode, const std::string& procRoot) {
    struct Holder {
        pid_t pid;
        std::uint64_t startTime;
    };
    static std::mutex lock;
    static std::map<std::pair<std::string, unsigned long>, Holder> kept;
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    const auto key = std::pair(procRoot, inode);
    std::lock_guard guard(lock);
    if (auto found = kept.find(key); found != kept.end()) {
        const Holder holder = found->second;
        if (readProcessStartTime(holder.pid, procRoot) == holder.startTime && holdsSocket(holder.pid, wanted, procRoot))
            return holder.pid;
        kept.erase(found);
    }
    const auto pid = walkForHolder(wanted, procRoot);
    if (!pid) return std::nullopt;
    if (const auto startTime = readProcessStartTime(*pid, procRoot)) {
        // A listener gone since leaves its entry; at most a few are asked after.
        if (kept.size() >= 64) kept.clear();
        kept[key] = {*pid, *startTime};
    }
    return pid;
}

std::optional<pid_t> peerCredentialsPid(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const bool abstract = path.starts_with('@');
    const std::string name = abstract ? path.substr(1) : path;
    const std::size_t offset = abstract ? 1 : 0;
    if (name.empty() || name.size() + offset >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    std::optional<pid_t> pid;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0) pid = peer.pid;
    }
    ::close(fd);
    return pid;
}

}  // namespace

std::optional<pid_t> socketPeerPid(const std::string& path, const std::string& procRoot) {
    if (path.empty() || path == "@" || path.size() >= sizeof(sockaddr_un::sun_path)) return std::nullopt;
    if (auto inode = listeningInode(path, procRoot)) {
        if (auto holder = holderOf(*inode, procRoot)) return holder;
    }
    return peerCredentialsPid(path);
}

bool isUnitManagedControlGroup(std::string_view group, const std::function<bool(const std::string&)>& isDesktopID) {
    const auto slash = group.rfind('/');
    const std::string_view unit = slash == std::string_view::npos ? group : group.substr(slash + 1);
    if (!unit.ends_with(".service")) return false;
    const auto at = unit.find('@');
    if (at == std::string_view::npos) return true;
    if (unit.starts_with("app-")) return false;
    if (unit.starts_with("dbus-") && isDesktopID) {
        // "dbus-:1.14-org.gnome.Calculator@0.service": the bus name after the
        // connection's unique name.
        const std::string_view instance = unit.substr(5, at - 5);
        const auto dash = instance.starts_with(':') ? instance.find('-') : std::string_view::npos;
        if (dash != std::string_view::npos && isDesktopID(std::string(instance.substr(dash + 1)))) return false;
    }
    return true;
}

bool hasDesktopEntry(const std::string& id) {
    if (id.empty() || id.find('/') != std::string::npos) return false;
    std::vector<std::string> folders{readingBaseNow(BaseFolder::data)};
    const std::string dataDirs = variable("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share");
    std::string_view dirs = dataDirs;
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        if (auto dir = dirs.substr(0, colon); !dir.empty()) folders.emplace_back(dir);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    std::error_code error;
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return std::filesystem::is_regular_file(folder + "/applications/" + id + ".desktop", error);
    });
}

bool isSessionControlGroup(std::string_view group) {
    // ".../user@1000.service/<rest>": the user's service manager.
    const auto manager = group.find("/user@");
    if (manager == std::string_view::npos) return false;
    const auto service = group.find(".service/", manager);
    if (service == std::string_view::npos) return false;
    std::string_view rest = group.substr(service + 9);
    if (rest == "init.scope" || rest.starts_with("session.slice/")) return true;
    // Units that some systems leave outside session.slice.
    static constexpr std::array<std::string_view, 7> units{"dbus.service",     "dbus-broker.service", "pipewire",
                                                           "wireplumber.service", "pulseaudio.service",
                                                           "xdg-desktop-portal", "xdg-document-portal.service"};
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view unit = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        for (auto known : units) {
            if (unit == known || (!known.ends_with(".service") && unit.starts_with(known) && unit.ends_with(".service"))) {
                return true;
            }
        }
    }
    return false;
}

std::vector<pid_t> loginSessionLeaders(const std::string& folder, uid_t uid) {
    std::vector<pid_t> leaders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        auto text = readWholeFile(entry.path().string());
        if (!text) continue;
        std::optional<long> owner;
        std::optional<long> leader;
        std::string_view rest = *text;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (line.starts_with("UID=")) owner = std::strtol(std::string(line.substr(4)).c_str(), nullptr, 10);
            if (line.starts_with("LEADER=")) leader = std::strtol(std::string(line.substr(7)).c_str(), nullptr, 10);
        }
        if (owner && leader && *owner == static_cast<long>(uid) && *leader > 1) {
            leaders.push_back(static_cast<pid_t>(*leader));
        }
    }
    std::sort(leaders.begin(), leaders.end());
    return leaders;
}

std::vector<SessionAnchor> desktopSessionAnchors(const SessionPlaces& places) {
    std::vector<SessionAnchor> anchors;
    auto add = [&anchors](std::optional<std::int32_t> pid, SessionRole role) {
        if (pid && *pid > 1) anchors.push_back({static_cast<pid_t>(*pid), role});
    };
    if (places.display) {
        const DesktopShellWindows shell = desktopShellWindows(places.display);
        add(shell.server, SessionRole::displayServer);
        add(shell.windowManager, SessionRole::windowManager);
        add(shell.compositor, SessionRole::compositor);
        add(shell.tray, SessionRole::tray);
        for (auto pid : shell.docks) add(pid, SessionRole::panel);
        for (auto pid : shell.desktops) add(pid, SessionRole::desktopWindow);
    }
    for (const auto& [socket, role] : places.sockets) add(socketPeerPid(socket), role);
    for (pid_t leader : loginSessionLeaders(places.loginSessionsFolder, places.uid)) add(leader, SessionRole::sessionLeader);
    return anchors;
}

}  // namespace vantry
