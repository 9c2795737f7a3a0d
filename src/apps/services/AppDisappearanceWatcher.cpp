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

namespace vantry {
namespace {

using AppsServiceLogs::watchLog;

constexpr std::uint32_t kMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A run lets its locks go by closing them; dpkg renames its status into
// place as it ends each step.
constexpr std::uint32_t kAdminMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_ONLYDIR;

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
    for (const auto& folder : directories) {
        const int wd = ::inotify_add_watch(fd, folder.c_str(), kMask);
        if (wd < 0) {
            // Missing now; the next reconcile starts the watch again.
            watchLog().debug("not watching {}: {}", folder, systemErrorText(errno));
            continue;
        }
        if (!folders_.contains(wd)) order_.push_back(folder);
        folders_[wd] = folder;
    }
    if (folders_.empty()) {
        ::close(fd);
        watchLog().error("no application folder could be watched; uninstalls are noticed at the next launch");
        return;
    }
    if (!adminFolder_.empty()) {
        // Added to a watch of the same folder, so a watched admin folder is both.
        adminWatch_ = ::inotify_add_watch(fd, adminFolder_.c_str(), kAdminMask | IN_MASK_ADD);
        if (adminWatch_ < 0) watchLog().debug("not holding for package runs in {}: {}", adminFolder_, systemErrorText(errno));
    }
    fd_ = fd;
    onChange_ = std::move(onChange);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &AppDisappearanceWatcher::readEvents);
    watchLog().debug("watching {} directories", folders_.size());
}

void AppDisappearanceWatcher::stop() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    folders_.clear();
    order_.clear();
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
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // The run's end may be among what was lost: asked again below.
                pendingAll_ = pendingAny_ = adminMoved = true;
                continue;
            }
            if (adminWatch_ >= 0 && event->wd == adminWatch_) {
                if (event->mask & IN_IGNORED) adminWatch_ = -1;  // gone: nothing holds any more
                adminMoved = true;
                // A watched admin folder's own changes are changes too; a lock let go is not.
                if (!folders_.contains(event->wd) || !(event->mask & (kMask | IN_IGNORED))) continue;
            }
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end()) continue;
            if (event->mask & IN_IGNORED) {
                folders_.erase(folder);
                continue;
            }
            const std::string path = (event->len > 0 && event->name[0] != '\0') ? joined(folder->second, event->name)
                                                                                 : folder->second;
            if (OwnFileChanges::isOwn(path)) continue;
            pending_.insert(path);
            pendingAny_ = true;
        }
    }
    // The first change goes out at once; later ones wait for the window,
    // and what a package run holds for its end.
    if (pendingAny_ && (held_ ? adminMoved : !window_->isActive())) flush();
}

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
