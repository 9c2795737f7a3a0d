#include "app/services/LiveServiceCalls.h"

#include "app/services/MainThreadWatchdog.h"
#include "app/services/UpdaterController.h"
#include "app/services/VantryAppDelegate.h"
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
QCoro::Task<> reconcileTask(QPointer<VantryAppDelegate> delegate, std::shared_ptr<SuspensionManager> suspension,
                            std::function<void(long)> done) {
    auto pending = runOffMain(QualityOfService::userInitiated, [suspension] { return suspension->reconcileAtLaunch(); });
    auto summary = co_await pending;
    if (delegate && done) done(summary.resumed);
}

// The user is back: what the probes read now decides the permissions the
// settings were opened for.
QCoro::Task<> refreshThenSettle(QPointer<PermissionsService> permissions) {
    auto refresh = PermissionsService::refreshAll(permissions);
    co_await refresh;
    if (permissions) permissions->settleAwaitingGrants();
}

}  // namespace

void LiveServiceCalls::refreshMemory(bool force) { delegate_.memory().refresh(force); }

void LiveServiceCalls::freeUpMemory() { delegate_.memory().freeUpMemory(); }

void LiveServiceCalls::loadMemoryTrend() {
    delegate_.model().memory().setTrend(MemoryService::loadTrend(*PreferenceDomain::standard()));
}

void LiveServiceCalls::saveMemoryTrend() {
    MemoryService::saveTrend(delegate_.model().memory().trend(), *PreferenceDomain::standard());
}

void LiveServiceCalls::stageRescueTargets() { delegate_.memory().pushRescueTargets(); }

void LiveServiceCalls::scanProcesses(QualityOfService qos) { delegate_.monitoring().scanProcesses(qos); }

void LiveServiceCalls::sensorsTick() { delegate_.monitoring().sensorsTick(); }

void LiveServiceCalls::vitalsTick() { delegate_.monitoring().vitalsTick(); }

void LiveServiceCalls::overviewTick() { delegate_.monitoring().overviewTick(); }

void LiveServiceCalls::overviewSlowTick() { delegate_.monitoring().overviewSlowTick(); }

void LiveServiceCalls::primeMonitorBaselines() { delegate_.monitors().start(); }

void LiveServiceCalls::updateBackgroundActivity() { delegate_.monitors().updateBackgroundActivity(); }

void LiveServiceCalls::alertSwitchesChanged() {
    delegate_.monitors().start();
    delegate_.monitors().switchesChanged();
}

void LiveServiceCalls::monitorsTick() { delegate_.monitors().tick(); }

void LiveServiceCalls::scanDiskCategories() { delegate_.disk().scanCategories(); }

void LiveServiceCalls::scanDeveloperTools() { delegate_.disk().scanDeveloperTools(); }

void LiveServiceCalls::scanConfig() { delegate_.disk().scanConfig(); }
void LiveServiceCalls::scanLeftovers() { delegate_.disk().scanLeftovers(); }

void LiveServiceCalls::binTick() { delegate_.disk().binTick(); }

void LiveServiceCalls::reviewDiskSelection() { delegate_.disk().deselectPathsWithoutVerdict(std::nullopt); }

void LiveServiceCalls::resumeAllPaused() { delegate_.suspension()->resumeAll(); }

void LiveServiceCalls::syncPausedOverlay() { delegate_.processes().syncPausedOverlay(); }

void LiveServiceCalls::reconcilePausedProcesses(std::function<void(long)> done) {
    reconcileTask(QPointer(&delegate_), delegate_.suspension(), std::move(done));
}

void LiveServiceCalls::refreshHelperState() { delegate_.fans().refresh(); }

void LiveServiceCalls::reconcileDaemon() { delegate_.fans().verifyHelperVersion(); }

void LiveServiceCalls::applyFanMode(FanMode mode) { delegate_.fans().setMode(mode); }

bool LiveServiceCalls::handBackFans(double timeoutSeconds) {
    return delegate_.fanDaemon().resetAllToAutoBlocking(timeoutSeconds);
}

void LiveServiceCalls::closeHelperConnection() { delegate_.fanDaemon().closeConnection(); }

void LiveServiceCalls::refreshEnergy() { delegate_.energy().refresh(); }

void LiveServiceCalls::heartbeat() { delegate_.watchdog().heartbeat(); }

void LiveServiceCalls::startRunLoopWatchdog() {
    QPointer delegate(&delegate_);
    delegate_.watchdog().start(
        [delegate](double seconds) {
            if (delegate) delegate->announceStallRecovery(seconds);
        },
        [delegate](std::vector<pid_t> gone, double freedGB) {
            if (delegate) delegate->recordRescue(gone, freedGB);
        },
        [delegate](MemoryPressureLevel level) {
            if (delegate) delegate->applyKernelPressure(level);
        });
}

void LiveServiceCalls::stopRunLoopWatchdog() { delegate_.watchdog().stop(); }

void LiveServiceCalls::startHangWatch() { delegate_.hangs().start(); }

void LiveServiceCalls::stopHangWatch() { delegate_.hangs().stop(); }

void LiveServiceCalls::checkForUpdates() { delegate_.updates().checkForUpdates(); }

void LiveServiceCalls::widenScanScope() { ScanScope::setCurrent(true); }

QCoro::Task<> LiveServiceCalls::hydrateCleanLedgers() { return delegate_.clean().hydrate(); }
QCoro::Task<> LiveServiceCalls::hydrateSystemLedger() { return delegate_.system().tweaks().hydrate(); }

void LiveServiceCalls::refreshDiskSpace() { delegate_.monitoring().refreshDiskReading(); }

void LiveServiceCalls::checkForAppUpdates() { delegate_.apps().checkForUpdates(); }

void LiveServiceCalls::scanStartupItems() { delegate_.apps().readStartupItems(); }

// The uninstall review opens over the main window for the departed apps
// named; with none it opens the Leftovers page instead.
void LiveServiceCalls::moveNotchLeftovers(const NotchLeftoversCommit& commit,
                                          std::function<void(const NotchLeftoversReceipt&)> done) {
    delegate_.apps().moveNotchLeftovers(commit, [done = std::move(done)](const NotchLeftoversReceipt& receipt) {
        if (done) done(receipt);
    });
}

void LiveServiceCalls::openLeftoversReview(const std::vector<std::string>& ids) {
    if (ids.empty()) {
        delegate_.openWindow(VantryWindow::dashboard);
        delegate_.model().navigate(DesktopSection::leftovers);
        return;
    }
    delegate_.apps().openLeftoversReview(ids);
}

std::vector<std::string> LiveServiceCalls::departedAppIDs() {
    std::vector<std::string> ids;
    for (const auto& record : delegate_.model().apps().departed()) ids.push_back(record.bundlePath);
    return ids;
}

void LiveServiceCalls::scanInstalledApps() { delegate_.apps().scanInstalledApps(); }
void LiveServiceCalls::startAppWatch() { delegate_.apps().startWatching(); }
void LiveServiceCalls::stopAppWatch() { delegate_.apps().stopWatching(); }
void LiveServiceCalls::enableHelper() { delegate_.fans().enableHelper(true); }

void LiveServiceCalls::refreshPermissions() { PermissionsService::refreshAll(QPointer(&delegate_.permissions())); }

void LiveServiceCalls::refreshAndSettlePermissions() { refreshThenSettle(QPointer(&delegate_.permissions())); }

void LiveServiceCalls::openPermissionGate() { delegate_.permissions().funnel().onboardingCompleted(); }

void LiveServiceCalls::startDevices() { delegate_.devices().start(); }
void LiveServiceCalls::scanDevices() { delegate_.devices().scan(); }
void LiveServiceCalls::stopDevices() { delegate_.devices().stop(); }
void LiveServiceCalls::refreshQuickToolSwitches() { delegate_.quickTools().refreshSwitchStates(); }
void LiveServiceCalls::stopQuickTools() { delegate_.quickTools().stop(); }
bool LiveServiceCalls::networkShouldPoll() { return delegate_.network().shouldPoll(); }

void LiveServiceCalls::refreshNetworkSockets() { delegate_.network().refreshSockets(); }

void LiveServiceCalls::refreshNetworkUsage() { delegate_.network().refreshUsage(); }

void LiveServiceCalls::flushNetworkHistory() { delegate_.networkHistory()->flush(); }

}  // namespace vantry
