#include "support/HostCover.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vantry::test {

namespace {

bool atOrBelow(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}

// Writes `text` to a file of /proc/self, as a user namespace's maps are
// set; allocates nothing, as a child between fork and exec may not.
bool writeProc(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const std::size_t size = std::strlen(text);
    const bool written = ::write(fd, text, size) == static_cast<ssize_t>(size);
    ::close(fd);
    return written;
}

}  // namespace

const std::vector<std::string>& hostPlaces() {
    // Found by tracing the live check's app and the test programs: each is
    // read by a reader of the product or a tool it runs (dpkg-query, apt,
    // flatpak, systemctl) and says what this machine has or is.
    static const std::vector<std::string> places{
        // desktop entries, their associations, what starts at login
        "/usr/share/applications", "/usr/local/share/applications", "/etc/xdg/autostart", "/etc/xdg/mimeapps.list",
        // packages: dpkg's database and logs, apt's state, lists and cache, flatpak, snap
        "/var/lib/dpkg", "/var/lib/apt", "/var/cache/apt", "/var/log/apt", "/var/log/dpkg.log", "/var/log/dpkg.log.1",
        "/var/lib/flatpak", "/var/lib/snapd", "/snap",
        // units
        "/etc/systemd", "/usr/lib/systemd/system", "/usr/lib/systemd/user", "/usr/local/lib/systemd/system",
        "/run/systemd/system",
        // the journal (sleep and wake, read by journalctl)
        "/var/log/journal", "/run/log/journal",
        // homes, and where disks are mounted (their Trash folders)
        "/home", "/root", "/media", "/run/media", "/mnt",
        // what the machine says of itself, and an installed copy of this app's reference data
        "/etc/os-release", "/usr/lib/os-release", "/etc/hostname", "/etc/machine-info", "/sys/class/dmi/id",
        "/etc/timeshift", "/usr/share/vantry", "/usr/local/share/vantry"};
    return places;
}

HostCover HostCover::under(const std::vector<std::string>& folders) const {
    HostCover subset = *this;
    subset.binds.clear();
    subset.covered.clear();
    for (const Bind& bind : binds) {
        const bool isCover = std::find(covered.begin(), covered.end(), bind.target) != covered.end();
        if (!isCover) continue;
        if (std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return atOrBelow(bind.target, f); })) {
            subset.binds.push_back(bind);
            subset.covered.push_back(bind.target);
        }
    }
    return subset;
}

HostCover planHostCover(const std::string& fixture, const std::vector<std::string>& keep) {
    HostCover cover;
    std::vector<HostCover::Bind> covers;
    for (const std::string& place : hostPlaces()) {
        struct stat machine {};
        if (::stat(place.c_str(), &machine) != 0) continue;  // nothing of the machine's there
        // A place that holds what must stay (the build tree) is left as it is.
        if (std::any_of(keep.begin(), keep.end(), [&](const std::string& k) { return atOrBelow(place, k); })) continue;
        const std::filesystem::path copy = fixture + place;
        std::error_code error;
        if (S_ISDIR(machine.st_mode)) {
            std::filesystem::create_directories(copy, error);
            if (!std::filesystem::is_directory(copy)) throw std::runtime_error("the fixture's " + place + " is not a folder");
        } else {
            std::filesystem::create_directories(copy.parent_path(), error);
            if (!std::filesystem::exists(copy)) std::ofstream(copy, std::ios::app);
            if (!std::filesystem::is_regular_file(copy)) throw std::runtime_error("the fixture's " + place + " is not a file");
        }
        bool holdsKept = false;
        for (const std::string& kept : keep) {
            if (!kept.starts_with(place + "/") || !std::filesystem::is_directory(kept)) continue;
            std::filesystem::create_directories(fixture + kept, error);
            cover.binds.push_back({kept, fixture + kept, true});
            holdsKept = true;
        }
        covers.push_back({copy.string(), place, holdsKept});
        cover.covered.push_back(place);
    }
    cover.binds.insert(cover.binds.end(), covers.begin(), covers.end());
    if (::geteuid() != 0) {
        cover.uidMap = std::to_string(::geteuid()) + " " + std::to_string(::geteuid()) + " 1";
        cover.gidMap = std::to_string(::getegid()) + " " + std::to_string(::getegid()) + " 1";
    }
    return cover;
}

void coverSysfsClasses(HostCover& cover, const std::string& fixture, const std::vector<std::string>& classes) {
    const std::string place = "/sys/class";
    if (!std::filesystem::is_directory(place)) return;
    std::error_code error;
    for (const std::string& name : classes) {
        std::filesystem::create_directories(fixture + place + "/" + name, error);
        if (!std::filesystem::is_directory(fixture + place + "/" + name))
            throw std::runtime_error("the fixture's " + place + "/" + name + " is not a folder");
    }
    for (const auto& entry : std::filesystem::directory_iterator(place, error)) {
        const std::string name = entry.path().filename().string();
        if (std::find(classes.begin(), classes.end(), name) != classes.end()) continue;
        std::filesystem::create_directories(fixture + entry.path().string(), error);
        cover.binds.push_back({entry.path().string(), fixture + entry.path().string(), false});
    }
    cover.binds.push_back({fixture + place, place, true});
    cover.covered.push_back(place);
}

const char* bindHostCover(const HostCover& cover) {
    for (const HostCover::Bind& bind : cover.binds) {
        const unsigned long flags = MS_BIND | (bind.recursive ? MS_REC : 0);
        if (::mount(bind.source.c_str(), bind.target.c_str(), nullptr, flags, nullptr) != 0)
            return "cannot put a fixture's folder over a place of this machine";
    }
    return nullptr;
}

const char* enterHostCover(const HostCover& cover) {
    if (!cover.uidMap.empty()) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWUTS) != 0) return "no user namespace of its own for the covers";
        if (!writeProc("/proc/self/setgroups", "deny") || !writeProc("/proc/self/uid_map", cover.uidMap.c_str()) ||
            !writeProc("/proc/self/gid_map", cover.gidMap.c_str()))
            return "cannot map the user into its own namespace";
    } else if (::unshare(CLONE_NEWNS | CLONE_NEWUTS) != 0) {
        return "no mount namespace of its own for the covers";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "cannot make the mounts private";
    if (const char* refused = bindHostCover(cover)) return refused;
    if (::sethostname(kCoveredHostName, std::strlen(kCoveredHostName)) != 0) return "cannot set the host name";
    return nullptr;
}

}  // namespace vantry::test
