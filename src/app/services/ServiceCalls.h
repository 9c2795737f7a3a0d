#pragma once

#include "base/services/BackgroundLane.h"
#ifndef Q_MOC_RUN
#include "apps/NotchLeftoversMove.h"
#include "model/FanMode.h"
#endif

#include <functional>
#include <string>
#include <vector>

namespace vantry {

// Every call the application delegate makes into a service, one method per
// operation, named after it. The app's implementation reaches each service
// through the delegate's lazy getter (building it on first use); tests put a
// recorder in its place, so the launch, quit, job, routing, menu and intent
// steps can be checked in order without starting real work. A service that
// arrives later adds its operations here, to both. Main thread only.
class ServiceCalls {
public:
    virtual ~ServiceCalls() = default;

    // Memory (MemoryService).
    virtual void refreshMemory(bool force) = 0;
    virtual void freeUpMemory() = 0;
    // The saved trend into the memory state / the state's trend saved.
    virtual void loadMemoryTrend() = 0;
    virtual void saveMemoryTrend() = 0;
    virtual void stageRescueTargets() = 0;

    // Monitoring (MonitoringCoordinator).
    virtual void scanProcesses(QualityOfService qos) = 0;
    virtual void sensorsTick() = 0;
    virtual void vitalsTick() = 0;
    virtual void overviewTick() = 0;
    virtual void overviewSlowTick() = 0;
    // The pending updates read again now (or once more after the reading
    // under way); ends when that reading has.
    virtual QCoro::Task<> readSystemUpdates() = 0;

    // Background monitors (MonitorsService).
    virtual void primeMonitorBaselines() = 0;
    virtual void updateBackgroundActivity() = 0;
    // An alerting switch changed: the baselines are taken again and the
    // monitors follow the switches (the first switch-on asks about notifications).
    virtual void alertSwitchesChanged() = 0;
    virtual void monitorsTick() = 0;

    // Disk (DiskService): the cleanup list's categories, the developer and
    // config surveys, the Trash re-read, and the review of the selection.
    virtual void scanDiskCategories() = 0;
    virtual void scanDeveloperTools() = 0;
    virtual void scanConfig() = 0;
    virtual void scanLeftovers() = 0;
    virtual void binTick() = 0;
    virtual void reviewDiskSelection() = 0;

    // Processes (SuspensionManager, ProcessService).
    virtual void resumeAllPaused() = 0;
    virtual void syncPausedOverlay() = 0;
    // Continues what the previous run left paused, off the main thread;
    // `done` gets the number resumed, on the main thread.
    virtual void reconcilePausedProcesses(std::function<void(long resumed)> done) = 0;

    // Helper, fans and energy (FanService, FanDaemon, EnergyService).
    virtual void refreshHelperState() = 0;
    virtual void reconcileDaemon() = 0;
    virtual void applyFanMode(FanMode mode) = 0;
    // Blocks until the helper confirms every fan is automatic or the
    // time-out passes; true only when confirmed.
    virtual bool handBackFans(double timeoutSeconds) = 0;
    virtual void closeHelperConnection() = 0;
    virtual void refreshEnergy() = 0;
    // Turns the helper on at the user's request (its failures are the fan service's to tell).
    virtual void enableHelper() = 0;

    // Watchdogs (Watchdog, MainThreadWatchdog).
    virtual void heartbeat() = 0;
    virtual void startRunLoopWatchdog() = 0;
    virtual void stopRunLoopWatchdog() = 0;
    virtual void startHangWatch() = 0;
    virtual void stopHangWatch() = 0;

    // The app's own updates (UpdateService).
    virtual void checkForUpdates() = 0;

    // Full Disk Access counts as granted on Linux: walks may read other
    // apps' data (ScanScope).
    virtual void widenScanScope() = 0;

    // Clean (CleanService): its ledgers loaded off the main thread, armed
    // scheduled clean included; and the startup disk's free space read again
    // (MonitoringCoordinator) while a clean frees space.
    virtual QCoro::Task<> hydrateCleanLedgers() = 0;
    // The system tweaks' change ledger, off the main thread.
    virtual QCoro::Task<> hydrateSystemLedger() = 0;
    virtual void refreshDiskSpace() = 0;

    // Apps (AppsService): the check of installed apps for updates, the
    // read of what opens at login and runs in the background, and the scan
    // of the installed apps (whose names the clean scan judges leftovers by).
    virtual void checkForAppUpdates() = 0;
    virtual void scanStartupItems() = 0;
    // The review of what the named departed apps left behind, and the
    // departed apps the apps state knows (their bundle paths).
    virtual void openLeftoversReview(const std::vector<std::string>& ids) = 0;
    // The ticked leftovers of the panel at the top of the screen, moved by
    // the uninstall run; answers once on the main thread.
    virtual void moveNotchLeftovers(const NotchLeftoversCommit& commit,
                                    std::function<void(const NotchLeftoversReceipt&)> done) = 0;
    virtual std::vector<std::string> departedAppIDs() = 0;
    virtual void scanInstalledApps() = 0;
    // Noticing apps that leave: started when launch finishes (the launch
    // reconcile, then the folder watch), stopped at quit.
    virtual void startAppWatch() = 0;
    virtual void stopAppWatch() = 0;

    // Permissions (PermissionsService): every probed permission read again;
    // the same and then the permissions the settings were opened for settled
    // (the user is back); and the coordinator's gate opened once onboarding is over.
    virtual void refreshPermissions() = 0;
    virtual void refreshAndSettlePermissions() = 0;
    virtual void openPermissionGate() = 0;

    // Devices (DevicesService): armed and scanned at launch, scanned by its
    // job and when the window comes into view, stopped at quit.
    virtual void startDevices() = 0;
    virtual void scanDevices() = 0;
    virtual void stopDevices() = 0;

    // Quick tools (QuickToolsService): the switches read back at launch and
    // on activation; Keep Awake's child ended at quit, silently.
    virtual void refreshQuickToolSwitches() = 0;
    virtual void stopQuickTools() = 0;

    // Network (NetworkService, NetworkHistoryStore): the polling gates (the
    // sockets' also open while the Tools page lists the ports), the two
    // refreshes, and the history written out at quit and sleep.
    virtual bool networkShouldPoll() = 0;
    virtual bool networkShouldListSockets() = 0;
    virtual void refreshNetworkSockets() = 0;
    virtual void refreshNetworkUsage() = 0;
    virtual void flushNetworkHistory() = 0;
};

}  // namespace vantry
