#include "apps/services/FlatpakUpdatesFollow.h"

#include "apps/AppFeedRequest.h"
#include "apps/PackageManagerUpdates.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "base/services/OwnedWork.h"

#include <QTimer>

#include <algorithm>

namespace vantry {

namespace {

bool within(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string recordsPrefix(bool user) { return user ? "flatpak:user:" : "flatpak:system:"; }

}  // namespace

FlatpakUpdatesFollow::FlatpakUpdatesFollow(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    quiet_ = new QTimer(this);
    quiet_->setSingleShot(true);
    connect(quiet_, &QTimer::timeout, this, &FlatpakUpdatesFollow::readDue);
}

FlatpakUpdatesFollow::~FlatpakUpdatesFollow() {
    if (started_ && parts_.watcher) parts_.watcher->stop();
}

std::vector<std::string> FlatpakUpdatesFollow::watchedFolders(const std::string& installation) {
    return {installation, installation + "/repo/tmp/cache/summaries"};
}

void FlatpakUpdatesFollow::start() {
    if (started_ || !parts_.watcher || !parts_.read) return;
    started_ = true;
    userFolder_ = AppUpdateFeeds::flatpakInstallationFolder(true);
    systemFolder_ = AppUpdateFeeds::flatpakInstallationFolder(false);
    std::vector<std::string> folders = watchedFolders(userFolder_);
    for (auto& folder : watchedFolders(systemFolder_)) folders.push_back(std::move(folder));
    QPointer self(this);
    parts_.watcher->start(folders, [self](const std::set<std::string>& paths) {
        if (self) self->changed(paths);
    });
}

void FlatpakUpdatesFollow::changed(const std::set<std::string>& paths) {
    // An overflowed queue names nothing: both are read.
    bool any = paths.empty();
    if (any) due_ = {true, false};
    for (const auto& path : paths) {
        for (bool user : {true, false}) {
            if (!within(path, user ? userFolder_ : systemFolder_)) continue;
            due_.insert(user);
            any = true;
        }
    }
    if (!any) return;
    const auto now = std::chrono::steady_clock::now();
    if (!quiet_->isActive()) {
        burstBegan_ = now;
        quiet_->start(parts_.quiet);
        return;
    }
    // A burst that goes on is read at its longest, not put off for ever.
    const auto left = parts_.longest - std::chrono::duration_cast<std::chrono::milliseconds>(now - burstBegan_);
    if (left > std::chrono::milliseconds(0)) quiet_->start(std::min(left, parts_.quiet));
}

bool FlatpakUpdatesFollow::reading() const { return quiet_->isActive() || inFlight_ > 0 || !due_.empty(); }

void FlatpakUpdatesFollow::checkBegins() { ++generation_; }

void FlatpakUpdatesFollow::checkEnded() {
    if (!quiet_->isActive()) readDue();
}

void FlatpakUpdatesFollow::readDue() {
    // The check answers for what it read; a read under way brings the rest back.
    if (due_.empty() || inFlight_ > 0 || parts_.apps->updatesChecking()) return;
    const std::set<bool> due = std::exchange(due_, {});
    for (bool user : due) {
        ++inFlight_;
        read(QPointer(this), user, parts_.apps->updates(), generation_);
    }
}

QCoro::Task<> FlatpakUpdatesFollow::read(QPointer<FlatpakUpdatesFollow> self, bool user, std::vector<AppUpdate> listed,
                                         unsigned generation) {
    if (!self) co_return;
    auto reading = self->parts_.offMain->run(QualityOfService::utility,
                                             [read = self->parts_.read, user, listed = std::move(listed)] {
                                                 return read(user, listed);
                                             });
    std::optional<std::vector<AppUpdate>> found = co_await reading;
    if (!self) co_return;
    --self->inFlight_;
    AppsState* apps = self->parts_.apps;
    if (generation != self->generation_) {
        // A check began meanwhile: its answer is newer, and what changed after it is read again.
        self->due_.insert(user);
    } else if (found) {
        const std::string prefix = recordsPrefix(user);
        std::vector<AppUpdate> others = apps->updates();
        std::erase_if(others, [&](const AppUpdate& update) { return update.id.starts_with(prefix); });
        std::vector<AppUpdate> next =
            AppUpdateFeeds::finishedUpdates(std::move(others), std::move(*found), apps->ignoredUpdates());
        AppsServiceLogs::watchLog().debug("flatpak's {} installation changed: {} updates listed", user ? "user" : "system",
                                          std::ranges::count_if(next, [&](const AppUpdate& u) { return u.id.starts_with(prefix); }));
        if (next != apps->updates()) apps->setUpdates(std::move(next));
    }
    if (self->inFlight_ == 0 && !self->quiet_->isActive()) self->readDue();
}

}  // namespace vantry
