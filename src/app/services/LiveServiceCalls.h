#pragma once

#include "app/services/ServiceCalls.h"

#include <QCoro/QCoroTask>

namespace vantry {

class LiveCallsHosting;

// The app's service calls: each reaches its service through the side of
// services that holds it, which builds it on first use.
class LiveServiceCalls final : public ServiceCalls {
public:
    explicit LiveServiceCalls(LiveCallsHosting& host) : host_(host) {}

    void refreshMemory(bool force) override;
    void freeUpMemory() override;
    void loadMemoryTrend() override;
    void saveMemoryTrend() override;
    void stageRescueTargets() override;

    void scanProcesses(QualityOfService qos) override;
    void sensorsTick() override;
    void vitalsTick() override;
    void overviewTick() override;
    void overviewSlowTick() override;
    QCoro::Task<> readSystemUpdates() override;

    void primeMonitorBaselines() override;
    void updateBackgroundActivity() override;
    void alertSwitchesChanged() override;
    void monitorsTick() override;

    void scanDiskCategories() override;
    void scanDeveloperTools() override;
    void scanConfig() override;
    void scanLeftovers() override;
    void binTick() override;
    void reviewDiskSelection() override;

    void resumeAllPaused() override;
    void syncPausedOverlay() override;
    void reconcilePausedProcesses(std::function<void(long resumed)> done) override;

    void refreshHelperState() override;
    void reconcileDaemon() override;
    void applyFanMode(FanMode mode) override;
    bool handBackFans(double timeoutSeconds) override;
    void closeHelperConnection() override;
    void refreshEnergy() override;
    void enableHelper() override;

    void heartbeat() override;
    void startRunLoopWatchdog() override;
    void stopRunLoopWatchdog() override;
    void startHangWatch() override;
    void stopHangWatch() override;

    void checkForUpdates() override;
    void widenScanScope() override;

    QCoro::Task<> hydrateCleanLedgers() override;
    QCoro::Task<> hydrateSystemLedger() override;
    void refreshDiskSpace() override;

    void checkForAppUpdates() override;
    void scanStartupItems() override;
    void openLeftoversReview(const std::vector<std::string>& ids) override;
    void moveNotchLeftovers(const NotchLeftoversCommit& commit,
                            std::function<void(const NotchLeftoversReceipt&)> done) override;
    std::vector<std::string> departedAppIDs() override;
    void scanInstalledApps() override;
    void startAppWatch() override;
    void stopAppWatch() override;

    void refreshPermissions() override;
    void refreshAndSettlePermissions() override;
    void openPermissionGate() override;

    void startDevices() override;
    void scanDevices() override;
    void stopDevices() override;
    void refreshQuickToolSwitches() override;
    void stopQuickTools() override;
    bool networkShouldPoll() override;
    bool networkShouldListSockets() override;
    void refreshNetworkSockets() override;
    void refreshNetworkUsage() override;
    void flushNetworkHistory() override;

private:
    LiveCallsHosting& host_;
};

}  // namespace vantry
