#pragma once

#include "app/services/ApplicationControl.h"
#include "app/services/MainThreadWatchdog.h"
#include "app/services/ServiceCalls.h"
#include "app/services/StatusItemControlling.h"
#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "app/services/WindowOpening.h"
#include "model/AppDefaults.h"
#include "model/AuditLog.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "processes/SuspensionManager.h"
#include "platform/AppLoginItem.h"
#include "platform/Log.h"
#include "platform/SettingsPane.h"
#include "platform/qt/SystemRestart.h"
#include "support/FakeAwakeLauncher.h"
#include "support/FakeCommandRunner.h"
#include "support/FakeNotificationCenter.h"
#include "support/FakeNotchWindow.h"
#include "support/OwnAptLists.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry::test {

// Records every call the delegate makes into services, by name, and does
// none of the work.
class RecordingServiceCalls final : public ServiceCalls {
public:
    // The log lives with the test, so it can be read after the delegate is gone.
    explicit RecordingServiceCalls(std::vector<std::string>& sink) : log(sink) {}
    std::vector<std::string>& log;
    // Run after "memory.refresh" is recorded (a test can publish a reading).
    std::function<void(bool force)> onRefreshMemory;
    bool fansConfirm = true;
    long reconcileResumed = 0;
    // Runs the real resume through the delegate's registry when set.
    std::function<void()> onResumeAllPaused;

    void refreshMemory(bool force) override {
        log.push_back(force ? "memory.refresh(force)" : "memory.refresh");
        if (onRefreshMemory) onRefreshMemory(force);
    }
    void freeUpMemory() override { log.push_back("memory.freeUpMemory"); }
    void loadMemoryTrend() override { log.push_back("memory.loadTrend"); }
    void saveMemoryTrend() override { log.push_back("memory.saveTrend"); }
    void stageRescueTargets() override { log.push_back("memory.stageRescueTargets"); }
    void scanProcesses(QualityOfService qos) override {
        log.push_back(qos == QualityOfService::utility           ? "monitoring.scanProcesses(utility)"
                      : qos == QualityOfService::userInteractive ? "monitoring.scanProcesses(userInteractive)"
                                                                 : "monitoring.scanProcesses(userInitiated)");
    }
    void sensorsTick() override { log.push_back("monitoring.sensorsTick"); }
    void vitalsTick() override { log.push_back("monitoring.vitalsTick"); }
    void overviewTick() override { log.push_back("monitoring.overviewTick"); }
    void overviewSlowTick() override { log.push_back("monitoring.overviewSlowTick"); }
    QCoro::Task<> readSystemUpdates() override {
        log.push_back("monitoring.readSystemUpdates");
        co_return;
    }
    void primeMonitorBaselines() override { log.push_back("monitors.primeBaselines"); }
    void updateBackgroundActivity() override { log.push_back("monitors.updateBackgroundActivity"); }
    void alertSwitchesChanged() override { log.push_back("monitors.switchesChanged"); }
    void monitorsTick() override { log.push_back("monitors.tick"); }
    void scanDiskCategories() override { log.push_back("disk.scanCategories"); }
    void scanDeveloperTools() override { log.push_back("disk.scanDeveloperTools"); }
    void scanConfig() override { log.push_back("disk.scanConfig"); }
    void scanLeftovers() override { log.push_back("disk.scanLeftovers"); }
    void binTick() override { log.push_back("disk.binTick"); }
    void reviewDiskSelection() override { log.push_back("disk.deselectPathsWithoutVerdict"); }
    void resumeAllPaused() override {
        log.push_back("suspension.resumeAll");
        if (onResumeAllPaused) onResumeAllPaused();
    }
    void syncPausedOverlay() override { log.push_back("processes.syncPausedOverlay"); }
    void reconcilePausedProcesses(std::function<void(long)> done) override {
        log.push_back("suspension.reconcile");
        done(reconcileResumed);
    }
    void refreshHelperState() override { log.push_back("fans.refreshHelperState"); }
    void reconcileDaemon() override { log.push_back("fans.reconcileDaemon"); }
    void applyFanMode(FanMode mode) override { log.push_back("fans.applyMode(" + std::to_string(int(mode)) + ")"); }
    bool handBackFans(double timeoutSeconds) override {
        // QString writes a point whatever the process's locale.
        log.push_back("fanDaemon.handBackFans(" + QString::number(timeoutSeconds, 'f', 1).toStdString() + ")");
        return fansConfirm;
    }
    void closeHelperConnection() override { log.push_back("fanDaemon.closeConnection"); }
    void refreshEnergy() override { log.push_back("energy.refresh"); }
    void enableHelper() override { log.push_back("fans.enableHelper"); }
    void heartbeat() override { log.push_back("watchdog.heartbeat"); }
    void startRunLoopWatchdog() override { log.push_back("watchdog.start"); }
    void stopRunLoopWatchdog() override { log.push_back("watchdog.stop"); }
    void startHangWatch() override { log.push_back("hangs.start"); }
    void stopHangWatch() override { log.push_back("hangs.stop"); }
    void checkForUpdates() override { log.push_back("updates.checkForUpdates"); }
    void widenScanScope() override { log.push_back("scanScope.full"); }
    QCoro::Task<> hydrateCleanLedgers() override {
        log.push_back("clean.hydrateLedgers");
        co_return;
    }
    QCoro::Task<> hydrateSystemLedger() override {
        log.push_back("system.hydrateLedger");
        co_return;
    }
    void refreshDiskSpace() override { log.push_back("monitoring.refreshDiskSpace"); }
    void checkForAppUpdates() override { log.push_back("apps.checkForUpdates"); }
    void scanStartupItems() override { log.push_back("apps.scanStartupItems"); }
    void moveNotchLeftovers(const NotchLeftoversCommit& commit,
                            std::function<void(const NotchLeftoversReceipt&)> done) override {
        log.push_back("apps.moveNotchLeftovers");
        if (done) done({.askedFiles = commit.fileCount()});
    }
    void openLeftoversReview(const std::vector<std::string>& ids) override {
        std::string entry = "apps.openLeftoversReview(";
        for (std::size_t index = 0; index < ids.size(); ++index) entry += (index ? "," : "") + ids[index];
        log.push_back(entry + ")");
    }
    std::vector<std::string> departed;
    std::vector<std::string> departedAppIDs() override { return departed; }
    void scanInstalledApps() override { log.push_back("apps.scanInstalledApps"); }
    void startAppWatch() override { log.push_back("apps.startWatching"); }
    void stopAppWatch() override { log.push_back("apps.stopWatching"); }
    void refreshPermissions() override { log.push_back("permissions.refreshAll"); }
    void refreshAndSettlePermissions() override { log.push_back("permissions.refreshAllThenSettle"); }
    void openPermissionGate() override { log.push_back("permissions.openGate"); }
    // What the network gate answers the polling jobs.
    bool networkPolls = false;
    // The Tools page shows: the sockets are listed, the usage is not.
    bool networkListsSockets = false;
    bool networkShouldPoll() override { return networkPolls; }
    bool networkShouldListSockets() override { return networkPolls || networkListsSockets; }
    void refreshNetworkSockets() override { log.push_back("network.refreshSockets"); }
    void refreshNetworkUsage() override { log.push_back("network.refreshUsage"); }
    void startDevices() override { log.push_back("devices.start"); }
    void scanDevices() override { log.push_back("devices.scan"); }
    void stopDevices() override { log.push_back("devices.stop"); }
    void refreshQuickToolSwitches() override { log.push_back("quickTools.refreshSwitchStates"); }
    void stopQuickTools() override { log.push_back("quickTools.stop"); }
    void flushNetworkHistory() override { log.push_back("networkHistory.flush"); }

    std::size_t count(const std::string& call) const { return static_cast<std::size_t>(std::ranges::count(log, call)); }
    bool contains(const std::string& call) const { return count(call) > 0; }
};

// The application and its windows as the delegate drives them, recorded.
class FakeApplication final : public ApplicationControl, public WindowOpening {
public:
    std::vector<std::string> log;
    DashboardPresence presence = DashboardPresence::none;
    int quits = 0;

    void setActivationPolicy(ActivationPolicy policy) override {
        log.push_back(policy == ActivationPolicy::regular ? "policy.regular" : "policy.accessory");
    }
    void activate() override { log.push_back("activate"); }
    void bringDashboardForward() override { log.push_back("dashboard.forward"); }
    DashboardPresence dashboardPresence() const override { return presence; }
    void openExternalURL(std::string_view address) override { log.push_back("open " + std::string(address)); }
    void showAlert(std::string_view message, std::string_view informative) override {
        log.push_back("alert " + std::string(message) + " | " + std::string(informative));
    }
    void quit() override {
        ++quits;
        log.push_back("quit");
    }
    void openWindow(std::string_view identifier) override { log.push_back("window " + std::string(identifier)); }

    std::size_t count(const std::string& entry) const { return static_cast<std::size_t>(std::ranges::count(log, entry)); }
};

// The breadcrumbs the delegate dropped into the hang watchdog's ring, oldest first.
inline std::vector<Breadcrumb> breadcrumbsOf(VantryAppDelegate& delegate) {
    std::array<Breadcrumb, BreadcrumbRing::kCapacity> buffer{};
    auto count = delegate.hangs().crumbs().recent(buffer.data(), buffer.size());
    return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Counts the changes the services animate, and applies them.
class CountingMotion final : public MotionAnimating {
public:
    int animations = 0;
    void animate(MotionKind, const std::function<void()>& body) override {
        ++animations;
        body();
    }
};

// Restarts nothing: counts the requests and answers with a chosen error.
class FakeRestart final : public SystemRestarting {
public:
    int requests = 0;
    std::optional<RestartError> answer;
    void restart(std::function<void(std::optional<RestartError>)> done) override {
        ++requests;
        done(answer);
    }
};

// A desktop whose settings program has no panel at all.
inline const SettingsPaneOpener& panelessDesktop() {
    static SettingsPaneOpener opener([] {
        SettingsPaneOpener::Environment environment;
        environment.run = [](const std::string&, const std::vector<std::string>&) { return std::nullopt; };
        environment.launch = [](const SettingsPanel&) { return false; };
        return environment;
    }());
    return opener;
}

// A delegate over the recorder, the fake application, fake timers, a
// counting motion, a fake command runner, a fake notification center, a
// fake restart, the global shortcuts' backends given (none by default) and
// no settings panels, with its files
// (its autostart folder too) in a folder of its own.
struct DelegateHarness {
    explicit DelegateHarness(
        bool testRun = false, bool anotherCopy = false,
        std::function<std::unique_ptr<StatusItemControlling>(VantryAppDelegate&)> statusItem = {},
        PauseOverlayPresenting* pausedOverlay = nullptr, GlobalShortcutRegistrar::Backends shortcuts = {},
        std::shared_ptr<NotificationCenter> center = nullptr) {
        ensureApp();
        VantryAppDelegateParts parts;
        parts.testRun = testRun;
        parts.application = &application;
        parts.anotherCopyRuns = [this, anotherCopy] {
            ++singleInstanceChecks;
            return anotherCopy;
        };
        parts.serviceCalls = [this](VantryAppDelegate&) {
            auto recorder = std::make_unique<RecordingServiceCalls>(callLog);
            calls = recorder.get();
            return recorder;
        };
        parts.timers = timers;
        parts.audit = std::make_shared<AuditLog>(folder / "audit.jsonl");
        parts.suspension = std::make_shared<SuspensionManager>(folder / "suspended-processes.json");
        parts.quitWaitLimit = std::chrono::milliseconds(300);
        parts.helperReconcileDelay = std::chrono::milliseconds(100);
        parts.animatedMotion = motion;
        parts.commands = commands;
        parts.awakeLauncher = awakeLauncher;
        parts.statusItem = std::move(statusItem);
        parts.pausedOverlay = pausedOverlay;
        // A real center (a server on a private bus) where a test gives one.
        parts.notifications = center ? center : std::shared_ptr<NotificationCenter>(notifications);
        DesktopApplications::Folders xdg;
        xdg.configHome = folder / "config";
        loginItem = std::make_shared<AutostartLoginItem>(xdg, "/opt/vantry/bin/vantry");
        parts.loginItem = loginItem;
        parts.restart = restart;
        parts.shortcutBackends = std::move(shortcuts);
        parts.panes = &panelessDesktop();
        parts.now = [this] { return clock; };
        parts.notchWindow = [this] { return notchWindow; };
        delegate = std::make_unique<VantryAppDelegate>(std::move(parts));
        lifetime = std::make_unique<QObject>();
    }

    VantryModel& model() { return delegate->model(); }
    // Hands the fake windows to the delegate, as the app does after making it.
    void attachWindows() { delegate->installWindowActions(&application, lifetime.get()); }
    void launch() {
        delegate->willFinishLaunching();
        delegate->didFinishLaunching();
    }

    // First made, last gone: every service the delegate makes asks apt
    // where lists of the harness's own are.
    OwnAptLists aptLists;
    TempFolder folder;
    std::vector<std::string> callLog;
    FakeApplication application;
    std::shared_ptr<FakeSchedulerTimers> timers = std::make_shared<FakeSchedulerTimers>();
    std::shared_ptr<CountingMotion> motion = std::make_shared<CountingMotion>();
    // Answers nothing unless a test records an answer: every tool is missing.
    std::shared_ptr<FakeCommandRunner> commands = std::make_shared<FakeCommandRunner>();
    std::shared_ptr<FakeNotificationCenter> notifications = std::make_shared<FakeNotificationCenter>();
    // Keep Awake's children, recorded and never started.
    std::shared_ptr<FakeAwakeLauncher> awakeLauncher = std::make_shared<FakeAwakeLauncher>();
    std::shared_ptr<AutostartLoginItem> loginItem;
    std::shared_ptr<FakeRestart> restart = std::make_shared<FakeRestart>();
    // The leftovers panel's window, taken when the panel is first made.
    std::shared_ptr<FakeNotchWindow> notchWindow = std::make_shared<FakeNotchWindow>();
    // The memory alerts' clock; tests move it on.
    std::chrono::steady_clock::time_point clock{};
    RecordingServiceCalls* calls = nullptr;
    int singleInstanceChecks = 0;
    std::unique_ptr<QObject> lifetime;
    std::unique_ptr<VantryAppDelegate> delegate;
};

// Each delegate test starts from empty defaults and an empty recent log.
struct DelegateTest : ::testing::Test {
    void SetUp() override {
        AppDefaults::store().removeAll();
        Log::clearRecent();
    }
};

// What the launch starts that fills the window after its first frame (the
// first scans, the jobs and the watches), in the launch's order.
inline const std::vector<std::string>& launchWorkAfterFirstFrame() {
    static const std::vector<std::string> work{
        "memory.refresh",
        "disk.scanCategories",
        "disk.scanDeveloperTools",
        "disk.scanConfig",
        "apps.scanInstalledApps",
        "devices.start",
        "quickTools.refreshSwitchStates",
        "monitoring.scanProcesses(utility)",
        "monitors.primeBaselines",
        "monitors.updateBackgroundActivity",
        "watchdog.start",
        "memory.stageRescueTargets",
        "apps.startWatching",
    };
    return work;
}

}  // namespace vantry::test
