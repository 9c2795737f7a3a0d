#include "app/services/LiveServiceCalls.h"

#include "app/services/FeatureServices.h"
#include "app/services/LiveCallsHosting.h"
#include "app/services/MainThreadWatchdog.h"
#include "app/services/MonitoringServices.h"
#include "app/services/UpkeepServices.h"
#include "app/services/UpdaterController.h"
#include "app/services/VantryModel.h"
#include "apps/services/AppsService.h"
#include "devices/services/DevicesService.h"
#include "apps/services/AppsState.h"
#include "clean/services/CleanService.h"
#include "disk/services/DiskService.h"
#include "files/ScanScope.h"
#include "helper/services/EnergyService.h"
#include "helper/services/FanDaemon.h"
#include "helper/services/FanService.h"
#include "processes/SuspensionManager.h"
#include "monitoring/services/MemoryService.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "monitoring/services/MonitorsService.h"
#include "network/NetworkHistoryStore.h"
#include "network/services/NetworkService.h"
#include "tweaks/services/SystemServices.h"
#include "platform/PreferenceDomain.h"
#include "processes/services/ProcessService.h"
#include "quicktools/services/QuickToolsService.h"
#include "app/services/PermissionCoordinator.h"
#include "app/services/PermissionsService.h"
#include "system/services/Watchdog.h"

#include <QPointer>

namespace vantry {

namespace {

// Continues what the previous run left paused, off the main thread, and
// tells `done` on the main thread.
QCoro::Task<> reconcileTask(QPointer<QObject> host, std::shared_ptr<SuspensionManager> suspension,
                            std::function<void(long)> done) {
    auto pending = runOffMain(QualityOfService::userInitiated, [suspension] { return suspension->reconcileAtLaunch(); });
    auto summary = co_await pending;
    if (host && done) done(summary.resumed);
}

// The user is back: what the probes read now decides the permissions the
// settings were opened for.
QCoro::Task<> refreshThenSettle(QPointer<PermissionsService> permissions) {
    auto refresh = PermissionsService::refreshAll(permissions);
    co_await refresh;
    if (permissions) permissions->settleAwaitingGrants();
}

}  // namespace

void LiveServiceCalls::refreshMemory(bool force) { host_.monitoringSide().memory().refresh(force); }

void LiveServiceCalls::freeUpMemory() { host_.monitoringSide().memory().freeUpMemory(); }

void LiveServiceCalls::loadMemoryTrend() {
    host_.model().memory().setTrend(MemoryService::loadTrend(*PreferenceDomain::standard()));
}

void LiveServiceCalls::saveMemoryTrend() {
    MemoryService::saveTrend(host_.model().memory().trend(), *PreferenceDomain::standard());
}

void LiveServiceCalls::stageRescueTargets() { host_.monitoringSide().memory().pushRescueTargets(); }

void LiveServiceCalls::scanProcesses(QualityOfService qos) { host_.monitoringSide().monitoring().scanProcesses(qos); }

void LiveServiceCalls::sensorsTick() { host_.monitoringSide().monitoring().sensorsTick(); }

void LiveServiceCalls::vitalsTick() { host_.monitoringSide().monitoring().vitalsTick(); }

void LiveServiceCalls::overviewTick() { host_.monitoringSide().monitoring().overviewTick(); }

void LiveServiceCalls::overviewSlowTick() { host_.monitoringSide().monitoring().overviewSlowTick(); }
QCoro::Task<> LiveServiceCalls::readSystemUpdates() { return host_.monitoringSide().monitoring().readUpdatesAgain(); }

void LiveServiceCalls::primeMonitorBaselines() { host_.monitoringSide().monitors().start(); }

void LiveServiceCalls::updateBackgroundActivity() { host_.monitoringSide().monitors().updateBackgroundActivity(); }

void LiveServiceCalls::alertSwitchesChanged() {
    host_.monitoringSide().monitors().start();
    host_.monitoringSide().monitors().switchesChanged();
}

void LiveServiceCalls::monitorsTick() { host_.monitoringSide().monitors().tick(); }

void LiveServiceCalls::scanDiskCategories() { host_.upkeepSide().disk().scanCategories(); }

void LiveServiceCalls::scanDeveloperTools() { host_.upkeepSide().disk().scanDeveloperTools(); }

void LiveServiceCalls::scanConfig() { host_.upkeepSide().disk().scanConfig(); }
void LiveServiceCalls::scanLeftovers() { host_.upkeepSide().disk().scanLeftovers(); }

void LiveServiceCalls::binTick() { host_.upkeepSide().disk().binTick(); }

void LiveServiceCalls::reviewDiskSelection() { host_.upkeepSide().disk().deselectPathsWithoutVerdict(std::nullopt); }

void LiveServiceCalls::resumeAllPaused() { host_.suspension()->resumeAll(); }

void LiveServiceCalls::syncPausedOverlay() { host_.monitoringSide().processes().syncPausedOverlay(); }

void LiveServiceCalls::reconcilePausedProcesses(std::function<void(long)> done) {
    reconcileTask(QPointer(&host_.hostObject()), host_.suspension(), std::move(done));
}

void LiveServiceCalls::refreshHelperState() { host_.monitoringSide().fans().refresh(); }

void LiveServiceCalls::reconcileDaemon() { host_.monitoringSide().fans().verifyHelperVersion(); }

void LiveServiceCalls::applyFanMode(FanMode mode) { host_.monitoringSide().fans().setMode(mode); }

bool LiveServiceCalls::handBackFans(double timeoutSeconds) {
    return host_.fanDaemon().resetAllToAutoBlocking(timeoutSeconds);
}

void LiveServiceCalls::closeHelperConnection() { host_.fanDaemon().closeConnection(); }

void LiveServiceCalls::refreshEnergy() { host_.monitoringSide().energy().refresh(); }

void LiveServiceCalls::heartbeat() { host_.watchdog().heartbeat(); }

void LiveServiceCalls::startRunLoopWatchdog() {
    QPointer alive(&host_.hostObject());
    LiveCallsHosting* host = &host_;
    host_.watchdog().start(
        [alive, host](double seconds) {
            if (alive) host->announceStallRecovery(seconds);
        },
        [alive, host](std::vector<pid_t> gone, double freedGB) {
            if (alive) host->recordRescue(gone, freedGB);
        },
        [alive, host](MemoryPressureLevel level) {
            if (alive) host->applyKernelPressure(level);
        });
}

void LiveServiceCalls::stopRunLoopWatchdog() { host_.watchdog().stop(); }

void LiveServiceCalls::startHangWatch() { host_.monitoringSide().hangs().start(); }

void LiveServiceCalls::stopHangWatch() { host_.monitoringSide().hangs().stop(); }

void LiveServiceCalls::checkForUpdates() { host_.upkeepSide().updates().checkForUpdates(); }

void LiveServiceCalls::widenScanScope() { ScanScope::setCurrent(true); }

QCoro::Task<> LiveServiceCalls::hydrateCleanLedgers() { return host_.upkeepSide().clean().hydrate(); }
QCoro::Task<> LiveServiceCalls::hydrateSystemLedger() { return host_.upkeepSide().system().tweaks().hydrate(); }

void LiveServiceCalls::refreshDiskSpace() { host_.monitoringSide().monitoring().refreshDiskReading(); }

void LiveServiceCalls::checkForAppUpdates() { host_.upkeepSide().apps().checkForUpdates(); }

void LiveServiceCalls::scanStartupItems() { host_.upkeepSide().apps().readStartupItems(); }

// The uninstall review opens over the main window for the departed apps
// named; with none it opens the Leftovers page instead.
void LiveServiceCalls::moveNotchLeftovers(const NotchLeftoversCommit& commit,
                                          std::function<void(const NotchLeftoversReceipt&)> done) {
    AppsService& apps = host_.upkeepSide().apps();
    apps.moveNotchLeftovers(commit, [done = std::move(done)](const NotchLeftoversReceipt& receipt) {
        if (done) done(receipt);
    });
}

void LiveServiceCalls::openLeftoversReview(const std::vector<std::string>& ids) {
    if (ids.empty()) {
        host_.openWindow(VantryWindow::dashboard);
        host_.model().navigate(DesktopSection::leftovers);
        return;
    }
    host_.upkeepSide().apps().openLeftoversReview(ids);
}

std::vector<std::string> LiveServiceCalls::departedAppIDs() {
    std::vector<std::string> ids;
    for (const auto& record : host_.model().apps().departed()) ids.push_back(record.bundlePath);
    return ids;
}

void LiveServiceCalls::scanInstalledApps() { host_.upkeepSide().apps().scanInstalledApps(); }
void LiveServiceCalls::startAppWatch() { host_.upkeepSide().apps().startWatching(); }
void LiveServiceCalls::stopAppWatch() { host_.upkeepSide().apps().stopWatching(); }
void LiveServiceCalls::enableHelper() { host_.monitoringSide().fans().enableHelper(true); }

void LiveServiceCalls::refreshPermissions() {
    PermissionsService::refreshAll(QPointer(&host_.upkeepSide().permissions()));
}

void LiveServiceCalls::refreshAndSettlePermissions() { refreshThenSettle(QPointer(&host_.upkeepSide().permissions())); }

void LiveServiceCalls::openPermissionGate() { host_.upkeepSide().permissions().funnel().onboardingCompleted(); }

void LiveServiceCalls::startDevices() { host_.featureSide().devices().start(); }
void LiveServiceCalls::scanDevices() { host_.featureSide().devices().scan(); }
void LiveServiceCalls::stopDevices() { host_.featureSide().devices().stop(); }
void LiveServiceCalls::refreshQuickToolSwitches() { host_.featureSide().quickTools().refreshSwitchStates(); }
void LiveServiceCalls::stopQuickTools() { host_.featureSide().quickTools().stop(); }
bool LiveServiceCalls::networkShouldPoll() { return host_.featureSide().network().shouldPoll(); }
bool LiveServiceCalls::networkShouldListSockets() { return host_.featureSide().network().shouldListSockets(); }

void LiveServiceCalls::refreshNetworkSockets() { host_.featureSide().network().refreshSocketsOnInterval(); }

void LiveServiceCalls::refreshNetworkUsage() { host_.featureSide().network().refreshUsage(); }

void LiveServiceCalls::flushNetworkHistory() { host_.networkHistory()->flush(); }

}  // namespace vantry
