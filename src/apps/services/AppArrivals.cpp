// Apps that arrive while Vantry runs, installed anew or put back: the
// departure watch's reading puts them on the installed list at once, and
// they alone are measured: a package change costs what it changed, not a
// scan of every app. A removal Vantry is making owns its apps: no reading
// taken while it runs, or before it took them off the list, adds them back.
#include "apps/services/AppArrivals.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "apps/services/InstalledListScan.h"
#include "apps/InstalledAppsScan.h"
#include "base/services/BackgroundLane.h"
#include "base/services/OwnedWork.h"
#include "platform/Log.h"

#include <QTimer>

namespace vantry {

using namespace AppsServiceLogs;

AppArrivals::AppArrivals(AppArrivalsReach reach)
    : parts_(reach.parts),
      offMain_(reach.offMain),
      scan_(reach.scan),
      waitingToGo_(std::move(reach.waitingToGo)),
      readStartupItems_(std::move(reach.readStartupItems)) {}

void AppArrivals::setUp() {
    // Queued: a removal's last steps (its read-back, the list it leaves) run
    // in the turn that clears its busy mark.
    auto settle = [this] { takeOwed(); };
    connect(parts_.apps, &AppsState::busyChanged, this, settle, Qt::QueuedConnection);
    connect(parts_.apps, &AppsState::uninstallRunChanged, this, settle, Qt::QueuedConnection);
    connect(parts_.apps, &AppsState::scanningChanged, this, settle, Qt::QueuedConnection);
}

bool AppArrivals::listIsOwned() const {
    const AppsState* apps = parts_.apps;
    return apps->uninstallRun().isRunning || !apps->busy().empty() || apps->scanning();
}

void AppArrivals::take(const std::vector<InstalledApp>& listed, int listEpoch) {
    AppsState* apps = parts_.apps;
    // Before the first scan the reading would list every app; the scan does.
    if (!scan_.hasCompleted() && !apps->scanning()) return;
    std::set<std::string> shown;
    for (const auto& app : apps->installed()) shown.insert(app.id);
    std::vector<InstalledApp> arrived;
    for (const auto& app : listed)
        if (!shown.contains(app.id) && !waitingToGo_(app.bundlePath)) arrived.push_back(app);
    if (arrived.empty()) return;
    if (listIsOwned() || listEpoch != scan_.listEpoch()) {
        // Read again once the list is its own: an app this reading lists may
        // be one a removal has taken off since, or is taking off now.
        owed_ = true;
        if (!listIsOwned()) takeOwed();
        return;
    }
    std::vector<InstalledApp> next = apps->installed();
    next.insert(next.end(), arrived.begin(), arrived.end());
    apps->setInstalled(scan_.decorated(std::move(next)));
    watchLog().notice("{} app(s) joined the installed list as they arrived", static_cast<long>(arrived.size()));
    // What arrived may bring a startup item of its own.
    readStartupItems_();
    measure(QPointer(this), std::move(arrived));
}

QCoro::Task<> AppArrivals::measure(QPointer<AppArrivals> self, std::vector<InstalledApp> arrived) {
    const int generation = self->scan_.generation();
    const int epoch = self->scan_.listEpoch();
    // A scan begun meanwhile measures them itself; a list Vantry has taken
    // apps off, or owns now, is not written from an older reading.
    auto current = [&] {
        return self && self->scan_.generation() == generation && self->scan_.listEpoch() == epoch &&
               !self->listIsOwned();
    };
    ++self->measuring_;
    struct Done {
        QPointer<AppArrivals> self;
        ~Done() {
            if (self) --self->measuring_;
        }
    } done{self};
    auto measuring = self->offMain_.run(QualityOfService::utility, [phases = self->parts_.phases, arrived] {
        return phases.associatedSizes(phases.bundleSizes(arrived));
    });
    std::vector<InstalledApp> measured = co_await measuring;
    if (!current()) co_return;
    if (!co_await InstalledListScan::readNewDevelopers(QPointer(&self->scan_), measured, current)) co_return;
    // Into the list as it stands now: an app that left meanwhile stays off.
    std::map<std::string, InstalledApp> byID;
    for (auto& app : measured) byID.insert_or_assign(app.id, std::move(app));
    AppsState* apps = self->parts_.apps;
    std::vector<InstalledApp> next = apps->installed();
    for (auto& app : next) {
        if (auto found = byID.find(app.id); found != byID.end()) app = found->second;
    }
    apps->setInstalled(self->scan_.decorated(std::move(next)));
    apps->setInstalledIdentities(AppsScanner::installedIdentities(apps->installed()));
    // Only the arrivals lack a complete record: they alone get an icon drawn.
    self->scan_.ledgerUpkeepAfterScan(apps->installed(), generation, std::chrono::system_clock::now());
}

void AppArrivals::takeOwed() {
    if (!owed_ || listIsOwned() || reading_) return;
    owed_ = false;
    reading_ = true;
    read(QPointer(this));
}

QCoro::Task<> AppArrivals::read(QPointer<AppArrivals> self) {
    const int epoch = self->scan_.listEpoch();
    auto listing = self->offMain_.run(QualityOfService::utility, [list = self->parts_.scanInstalledApps] { return list(); });
    std::vector<InstalledApp> listed = co_await listing;
    if (!self) co_return;
    self->reading_ = false;
    self->take(listed, epoch);
}

}  // namespace vantry
