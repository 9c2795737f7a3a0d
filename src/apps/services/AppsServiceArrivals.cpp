// Apps that arrive while Vantry runs, installed anew or put back: the
// departure watch's reading puts them on the installed list at once, and a
// scan measures them. A removal Vantry is making owns its apps: no reading
// taken while it runs, or before it took them off the list, adds them back.
#include "apps/services/AppsService.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "base/services/BackgroundLane.h"
#include "platform/Log.h"

#include <QTimer>

namespace vantry {

using namespace AppsServiceLogs;

void AppsService::setUpArrivals() {
    // Queued: a removal's last steps (its read-back, the list it leaves) run
    // in the turn that clears its busy mark.
    auto settle = [this] { takeOwedArrivals(); };
    connect(parts_.apps, &AppsState::busyChanged, this, settle, Qt::QueuedConnection);
    connect(parts_.apps, &AppsState::uninstallRunChanged, this, settle, Qt::QueuedConnection);
    connect(parts_.apps, &AppsState::scanningChanged, this, settle, Qt::QueuedConnection);
}

bool AppsService::listIsOwned() const {
    const AppsState* apps = parts_.apps;
    return apps->uninstallRun().isRunning || !apps->busy().empty() || apps->scanning();
}

void AppsService::takeArrivals(const std::vector<InstalledApp>& listed, int listEpoch) {
    AppsState* apps = parts_.apps;
    // Before the first scan the reading would list every app; the scan does.
    if (!lastScanCompleted_ && !apps->scanning()) return;
    std::set<std::string> shown;
    for (const auto& app : apps->installed()) shown.insert(app.id);
    std::vector<InstalledApp> arrived;
    for (const auto& app : listed)
        if (!shown.contains(app.id) && !pending_.contains(app.bundlePath)) arrived.push_back(app);
    if (arrived.empty()) return;
    if (listIsOwned() || listEpoch != listEpoch_) {
        // Read again once the list is its own: an app this reading lists may
        // be one a removal has taken off since, or is taking off now.
        arrivalsOwed_ = true;
        if (!listIsOwned()) takeOwedArrivals();
        return;
    }
    std::vector<InstalledApp> next = apps->installed();
    next.insert(next.end(), arrived.begin(), arrived.end());
    apps->setInstalled(decorated(std::move(next)));
    watchLog().notice("{} app(s) joined the installed list as they arrived", static_cast<long>(arrived.size()));
    refresh();
}

void AppsService::takeOwedArrivals() {
    if (!arrivalsOwed_ || listIsOwned() || readingArrivals_) return;
    arrivalsOwed_ = false;
    readingArrivals_ = true;
    readArrivals(QPointer(this));
}

QCoro::Task<> AppsService::readArrivals(QPointer<AppsService> self) {
    const int epoch = self->listEpoch_;
    auto listing = self->offMain_.run(QualityOfService::utility, [list = self->parts_.scanInstalledApps] { return list(); });
    std::vector<InstalledApp> listed = co_await listing;
    if (!self) co_return;
    self->readingArrivals_ = false;
    self->takeArrivals(listed, epoch);
}

}  // namespace vantry
