#include "apps/services/AppDisappearanceWatcher.h"

#include "base/SystemErrorText.h"

#include "apps/PackageStateMemo.h"
#include "apps/services/AppsServiceLogs.h"
#include "platform/DesktopApplications.h"
#include "platform/Log.h"
#include "platform/OwnFileChanges.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "processes/DebianOwners.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vantry {
namespace {

using AppsServiceLogs::watchLog;

// A file written in place (a copied entry) is complete only when it is closed.
constexpr std::uint32_t kMask = IN_CREATE | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                IN_MOVE_SELF | IN_ONLYDIR;
// A run lets its locks go by closing them; dpkg renames its status into
// place as it ends each step.
constexpr std::uint32_t kAdminMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_ONLYDIR;
// Above a missing folder: what is made or moved in, and the folder itself going.
constexpr std::uint32_t kAboveMask = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Looks down to an awaited folder while its levels are being made.
constexpr int kLooks = 64;

std::string joined(const std::string& folder, const char* name) {
    if (folder.ends_with('/')) return folder + name;
    return folder + "/" + name;
}

}  // namespace

AppDisappearanceWatcher::AppDisappearanceWatcher(std::chrono::milliseconds latency, QObject* parent)
    : QObject(parent), latency_(latency) {
    window_ = new QTimer(this);
    window_->setSingleShot(true);
    window_->setTimerType(Qt::PreciseTimer);
    connect(window_, &QTimer::timeout, this, &AppDisappearanceWatcher::flush);
}

AppDisappearanceWatcher::~AppDisappearanceWatcher() { stop(); }

void AppDisappearanceWatcher::holdDuringPackageRuns(std::string adminFolder) { adminFolder_ = std::move(adminFolder); }

std::string AppDisappearanceWatcher::systemAdminFolder() { return SystemRoot::resolve(DebianOwners::adminFolder()); }

void AppDisappearanceWatcher::start(const std::vector<std::string>& directories,
                                    std::function<void(const std::set<std::string>&)> onChange) {
    stop();
    if (directories.empty()) return;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        watchLog().error("inotify_init1 failed ({}); uninstalls are noticed at the next launch", systemErrorText(errno));
        return;
    }
    fd_ = fd;
    for (const auto& folder : directories) {
        if (std::ranges::find(order_, folder) != order_.end()) continue;
        order_.push_back(folder);
        // Added to a watch of the same folder: one folder may be watched for two reasons.
        const int wd = ::inotify_add_watch(fd, folder.c_str(), folderMask() | IN_MASK_ADD);
        if (wd >= 0) {
            folders_[wd] = folder;
            continue;
        }
        watchLog().debug("{} is not there now ({}): followed from the folder above", folder, systemErrorText(errno));
        missing_.push_back(folder);
    }
    followMissing(false);
    if (folders_.empty() && ancestors_.empty()) {
        stop();
        watchLog().error("no application folder could be watched; uninstalls are noticed at the next launch");
        return;
    }
    if (!adminFolder_.empty()) {
        adminWatch_ = ::inotify_add_watch(fd, adminFolder_.c_str(), kAdminMask | IN_MASK_ADD);
        if (adminWatch_ < 0) watchLog().debug("not holding for package runs in {}: {}", adminFolder_, systemErrorText(errno));
    }
    onChange_ = std::move(onChange);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &AppDisappearanceWatcher::readEvents);
    watchLog().debug("watching {} directories, {} awaited", folders_.size(), missing_.size());
}

void AppDisappearanceWatcher::followMissing(bool appeared) {
    std::vector<std::string> still;
    std::set<int> needed;
    for (const auto& folder : missing_) {
        if (!awaitFrom(folder, appeared, needed)) still.push_back(folder);
    }
    missing_ = std::move(still);
    for (auto it = ancestors_.begin(); it != ancestors_.end();) {
        if (needed.contains(it->first)) {
            ++it;
            continue;
        }
        // A watch a watched folder or the admin folder shares stays theirs.
        if (!folders_.contains(it->first) && it->first != adminWatch_) ::inotify_rm_watch(fd_, it->first);
        it = ancestors_.erase(it);
    }
}

bool AppDisappearanceWatcher::awaitFrom(const std::string& folder, bool appeared, std::set<int>& needed) {
    // A level made below the folder above between its failed watch and that
    // folder's watch brings no event: looked for again, a bounded number of
    // times (a level made and removed over and over must not hold the loop).
    for (int look = 0; look < kLooks; ++look) {
        if (const int wd = ::inotify_add_watch(fd_, folder.c_str(), folderMask() | IN_MASK_ADD); wd >= 0) {
            folders_[wd] = folder;
            watchLog().debug("{} appeared: watched from now", folder);
            if (appeared) {
                // What it holds already arrived with it.
                pending_.insert(folder);
                pendingAny_ = true;
            }
            return true;
        }
        bool belowMissing = errno == ENOENT;
        std::filesystem::path below = folder;
        int up = -1;
        // The nearest folder above that is there: a folder made in it may lead to this one.
        for (auto above = below.parent_path(); !above.empty() && above != below;
             below = above, above = above.parent_path()) {
            if (up = ::inotify_add_watch(fd_, above.c_str(), kAboveMask | IN_MASK_ADD); up >= 0) {
                ancestors_[up] = above.string();
                break;
            }
            belowMissing = errno == ENOENT;
        }
        std::error_code error;
        if (look == kLooks - 1 || !belowMissing || !std::filesystem::is_directory(below, error)) {
            if (up >= 0) needed.insert(up);
            return false;
        }
    }
    return false;
}

void AppDisappearanceWatcher::stop() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    folders_.clear();
    order_.clear();
    missing_.clear();
    ancestors_.clear();
    onChange_ = nullptr;
    pending_.clear();
    pendingAll_ = pendingAny_ = false;
    adminWatch_ = -1;
    held_ = false;
    window_->stop();
}

std::vector<std::string> AppDisappearanceWatcher::watchedDirectories() const {
    std::vector<std::string> out;
    for (const auto& folder : order_) {
        if (std::ranges::any_of(folders_, [&](const auto& entry) { return entry.second == folder; }))
            out.push_back(folder);
    }
    return out;
}

void AppDisappearanceWatcher::readEvents() {
    if (fd_ < 0) return;
    alignas(inotify_event) std::array<char, 16384> buffer{};
    bool adminMoved = false;
    bool aboveChanged = false;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // The run's end, or a folder's coming, may be among what was lost: asked again below.
                pendingAll_ = pendingAny_ = adminMoved = aboveChanged = true;
                continue;
            }
            if (const auto above = ancestors_.find(event->wd); above != ancestors_.end()) {
                aboveChanged = true;
                if (event->mask & IN_IGNORED) ancestors_.erase(above);
                if (!folders_.contains(event->wd) && event->wd != adminWatch_) continue;
            }
            if (adminWatch_ >= 0 && event->wd == adminWatch_) {
                if (event->mask & IN_IGNORED) adminWatch_ = -1;  // gone: nothing holds any more
                adminMoved = true;
                // A watched admin folder's own changes are changes too; a lock let go is not.
                if (!folders_.contains(event->wd) || !(event->mask & ((kMask & ~IN_CLOSE_WRITE) | IN_IGNORED))) continue;
            }
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end()) continue;
            if (event->mask & IN_IGNORED) {
                // Gone: awaited again from the folder above.
                missing_.push_back(folder->second);
                folders_.erase(folder);
                aboveChanged = true;
                continue;
            }
            // Moved away, the watch would name what happens there by the old path.
            if (event->mask & IN_MOVE_SELF) ::inotify_rm_watch(fd_, event->wd);
            const std::string path = (event->len > 0 && event->name[0] != '\0') ? joined(folder->second, event->name)
                                                                                 : folder->second;
            if (OwnFileChanges::isOwn(path)) continue;
            pending_.insert(path);
            pendingAny_ = true;
        }
    }
    if (aboveChanged) followMissing(true);
    // The first change goes out at once; later ones wait for the window,
    // and what a package run holds for its end.
    if (pendingAny_ && (held_ ? adminMoved : !window_->isActive())) flush();
}

std::uint32_t AppDisappearanceWatcher::folderMask() const { return touches_ ? kMask | IN_ATTRIB : kMask; }

bool AppDisappearanceWatcher::heldByPackageRun() const {
    return adminWatch_ >= 0 && packageRunUnderway(adminFolder_);
}

void AppDisappearanceWatcher::flush() {
    if (!pendingAny_) return;
    held_ = heldByPackageRun();
    if (held_) return;
    std::set<std::string> paths = pendingAll_ ? std::set<std::string>{} : std::move(pending_);
    pending_.clear();
    pendingAll_ = pendingAny_ = false;
    window_->start(latency_);
    deliver(paths);
}

void AppDisappearanceWatcher::deliver(const std::set<std::string>& paths) {
    if (auto callback = onChange_) callback(paths);
}

std::vector<std::string> watchedAppDirectories(const std::string& home, const std::string& trashFolder,
                                               const std::string& dataHome,
                                               const std::vector<std::string>& dataDirs) {
    std::vector<std::string> out{"/Applications", "/Applications/Utilities", home + "/Applications"};
    if (!dataHome.empty()) out.push_back(dataHome + "/applications");
    for (const auto& dir : dataDirs) {
        if (!dir.empty()) out.push_back((dir.ends_with('/') ? dir : dir + "/") + "applications");
    }
    out.push_back("/var/lib/snapd/desktop/applications");
    out.push_back(trashFolder + "/files");
    std::vector<std::string> unique;
    for (auto& folder : out) {
        if (std::ranges::find(unique, folder) == unique.end()) unique.push_back(std::move(folder));
    }
    return unique;
}

std::vector<std::string> watchedAppDirectories() {
    const Places& places = Places::current();
    const auto folders = DesktopApplications::Folders::current().withPackageExports();
    return watchedAppDirectories(places.home(), homeTrashFolder(), folders.dataHome, folders.dataDirs);
}

std::string homeTrashFolder() {
    const Places& places = Places::current();
    const auto counterparts = places.counterparts(Place::userTrash);
    return counterparts.empty() ? places.literal(Place::userTrash) : counterparts.front();
}

}  // namespace vantry
