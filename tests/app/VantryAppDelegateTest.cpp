#include "developer/services/ToolsService.h"
#include "developer/services/ToolsState.h"
#include "DelegateHarness.h"
#include "ask/services/AskState.h"

#include "app/services/AppShellServicing.h"
#include "browsers/services/BrowserInventoryService.h"
#include "browsers/services/BrowserState.h"
#include "app/services/MainThreadWatchdog.h"
#include "app/services/UpdaterController.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "base/services/BackgroundLane.h"
#include "checkup/services/CheckupService.h"
#include "clean/services/CleanService.h"
#include "files/ScanScope.h"
#include "disk/services/DiskService.h"
#include "disk/services/DiskState.h"
#include "docket/services/DocketService.h"
#include "docket/services/DocketState.h"
#include "helper/services/EnergyService.h"
#include "helper/services/FanService.h"
#include "helper/services/MaintenanceService.h"
#include "model/AppDefaults.h"
#include "model/services/PowerState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "monitoring/PollingScheduler.h"
#include "monitoring/services/DiagnoseService.h"
#include "monitoring/services/MemoryService.h"
#include "monitoring/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "monitoring/services/ProcessState.h"
#include "overview/OverviewBaselines.h"
#include "overview/services/OverviewState.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "files/ScanScope.h"
#include "helper/SystemdHelperRegistration.h"
#include "platform/OwnFolders.h"
#include "platform/qt/UserNotifications.h"
#include "shell/services/PermissionCoordinator.h"
#include "shell/services/PermissionsService.h"
#include "network/NetworkHistoryStore.h"
#include "network/services/NetworkService.h"
#include "ai/services/AIService.h"
#include "ai/services/AIState.h"
#include "network/services/NetworkTabState.h"
#include "processes/ChildProcess.h"
#include "processes/services/PauseOverlayPresenting.h"
#include "processes/services/ProcessService.h"
#include "shell/services/PermissionsState.h"
#include "support/SleepingChild.h"
#include "tweaks/services/SystemServices.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QtConcurrent/QtConcurrentRun>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace vantry {
namespace {

using test::DelegateHarness;

struct DelegateTest : ::testing::Test {
    void SetUp() override {
        AppDefaults::store().removeAll();
        Log::clearRecent();
    }
};

// MARK: - Launch

TEST_F(DelegateTest, UnderATestRunTheLaunchChangesNothing) {
    DelegateHarness harness(/*testRun=*/true);
    harness.launch();
    EXPECT_FALSE(harness.delegate->didStartUp());
    EXPECT_TRUE(harness.calls->log.empty());
    EXPECT_TRUE(harness.application.log.empty());
    EXPECT_EQ(harness.singleInstanceChecks, 0);
    EXPECT_FALSE(harness.delegate->scheduler().isRunning());
    EXPECT_EQ(harness.model().shell(), nullptr);
}

TEST_F(DelegateTest, ASecondCopyQuitsWithoutStartingAnythingAndRunsNoQuitSteps) {
    DelegateHarness harness(/*testRun=*/false, /*anotherCopy=*/true);
    harness.launch();
    EXPECT_FALSE(harness.delegate->didStartUp());
    EXPECT_EQ(harness.application.quits, 1);
    EXPECT_TRUE(harness.calls->log.empty());
    EXPECT_FALSE(harness.delegate->scheduler().isRunning());
    harness.delegate->willTerminate();
    EXPECT_TRUE(harness.calls->log.empty());
}

TEST_F(DelegateTest, TheLaunchStartsTheServicesInOrder) {
    DelegateHarness harness;
    harness.launch();
    auto* calls = harness.calls;
    ASSERT_NE(calls, nullptr);
    const std::vector<std::string> expected{
        "hangs.start",
        "memory.loadTrend",
        "scanScope.full",
        "permissions.refreshAll",
        "suspension.reconcile",
        "fans.refreshHelperState",
        "energy.refresh",
        "fans.reconcileDaemon",
        "clean.hydrateLedgers",
        "system.hydrateLedger",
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
    EXPECT_EQ(calls->log, expected);
    auto& delegate = *harness.delegate;
    EXPECT_TRUE(delegate.didStartUp());
    EXPECT_EQ(harness.model().shell(), static_cast<AppShellServicing*>(&delegate));
    ASSERT_TRUE(harness.model().process().history());
    EXPECT_TRUE(delegate.scheduler().isRunning());
    // The Dock presence is asked for before launch and again after the settings load.
    EXPECT_EQ(harness.application.count("policy.regular"), 3u);  // the third: the onboarding window
    auto crumbs = test::breadcrumbsOf(delegate);
    ASSERT_GE(crumbs.size(), 2u);
    EXPECT_EQ(crumbs.front().kind, Breadcrumb::Kind::workBegan);
    EXPECT_EQ(crumbs.front().subject, Breadcrumb::Subject::launch);
    EXPECT_EQ(crumbs.back().kind, Breadcrumb::Kind::workEnded);
    EXPECT_EQ(crumbs.back().subject, Breadcrumb::Subject::launch);
}

TEST_F(DelegateTest, MenuBarOnlyNeverAsksForTheDockIcon) {
    AppDefaults::store().set("vantry.menuBarOnly", true);
    AppDefaults::store().set("vantry.onboarded", true);
    DelegateHarness harness;
    harness.launch();
    EXPECT_TRUE(harness.model().settings().menuBarOnly());
    EXPECT_EQ(harness.application.count("policy.regular"), 0u);
}

TEST_F(DelegateTest, OnboardingOpensTheMainWindowOrCompletesWhenTheIntroIsSkipped) {
    {
        DelegateHarness harness;
        harness.attachWindows();
        harness.launch();
        EXPECT_EQ(harness.application.count("window dashboard"), 1u);
        EXPECT_TRUE(harness.model().needsOnboarding());
        EXPECT_EQ(harness.calls->count("disk.scanCategories"), 1u);
    }
    AppDefaults::store().set("vantry.skipIntro", true);
    {
        DelegateHarness harness;
        harness.attachWindows();
        harness.launch();
        EXPECT_EQ(harness.application.count("window dashboard"), 0u);
        EXPECT_FALSE(harness.model().needsOnboarding());
        EXPECT_TRUE(harness.model().showFirstClearCard());
        // Finishing onboarding scans the categories again.
        EXPECT_EQ(harness.calls->count("disk.scanCategories"), 2u);
        EXPECT_TRUE(AppDefaults::boolValue("vantry.onboarded", false));
    }
    {
        DelegateHarness harness;  // onboarded now: neither
        harness.attachWindows();
        harness.launch();
        EXPECT_EQ(harness.application.count("window dashboard"), 0u);
        EXPECT_FALSE(harness.model().needsOnboarding());
    }
}

TEST_F(DelegateTest, IgnoredUpdatesLoadOnlyFromAListOfStrings) {
    struct Case {
        std::optional<PropertyValue> stored;
        std::set<std::string> expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, {}},
        {PropertyValue(PropertyValue::Array{"a", "b", "a"}), {"a", "b"}},
        {PropertyValue("a"), {}},
        {PropertyValue(PropertyValue::Array{"a", 3}), {}},
    };
    for (const auto& c : cases) {
        AppDefaults::store().set("vantry.ignoredUpdates.v1", c.stored);
        DelegateHarness harness;
        harness.launch();
        EXPECT_EQ(harness.model().apps().ignoredUpdates(), c.expected);
    }
}

TEST_F(DelegateTest, ProcessesLeftPausedAreAnnouncedOnlyWhenSomeWereResumed) {
    DelegateHarness harness;
    harness.calls->reconcileResumed = 3;
    harness.launch();
    ASSERT_TRUE(harness.model().toast());
    EXPECT_EQ(harness.model().toast()->text, "Resumed 3 processes left paused from last session");
    EXPECT_EQ(harness.model().toast()->icon, "play.circle");

    DelegateHarness quiet;
    quiet.launch();
    EXPECT_FALSE(quiet.model().toast());
}

// MARK: - Permissions

TEST_F(DelegateTest, FinishingOnboardingOpensThePermissionGateOnceBeforeTheCategoryScan) {
    DelegateHarness harness;
    const AppServices& services = harness.delegate->services();
    EXPECT_EQ(services.permissions, static_cast<PermissionsServicing*>(&harness.delegate->permissions()));
    harness.delegate->completeOnboarding();
    harness.delegate->completeOnboarding();
    EXPECT_EQ(harness.calls->log, (std::vector<std::string>{"permissions.openGate", "disk.scanCategories"}));
}

// The service the delegate builds reads this computer's answers and reaches
// the other services through the delegate.
TEST_F(DelegateTest, ThePermissionsServiceIsWiredToTheDelegate) {
    const bool scopeBefore = ScanScope::current().readsOtherAppData;
    ScanScope::setCurrent(false);
    // A system whose helper socket is installed and enabled.
    test::TempFolder root;
    const std::string socket = SystemdHelperRegistration::socketUnit();
    root.write("usr/lib/systemd/system/" + socket, "[Socket]\n");
    root.write("usr/lib/systemd/system/" + SystemdHelperRegistration::serviceUnit(), "[Service]\n");
    root.symlink("etc/systemd/system/sockets.target.wants/" + socket, "/usr/lib/systemd/system/" + socket);
    test::ScopedSystemRoot systemRoot(root.path());
    DelegateHarness harness;
    auto& permissions = harness.delegate->permissions();
    auto& state = harness.model().permissions();
    PermissionsService::refreshAll(QPointer(&permissions));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.known().size() == 4; }, 20'000));
    EXPECT_EQ(state.status(PermissionID::fullDiskAccess), PermissionStatus::granted);
    EXPECT_EQ(state.status(PermissionID::inputMonitoring), PermissionStatus::denied);
    EXPECT_EQ(state.status(PermissionID::privilegedHelper), PermissionStatus::granted);
    // The delegate's notification center has a server to post to.
    EXPECT_EQ(state.status(PermissionID::notifications), PermissionStatus::granted);
    // Full Disk Access turned granted: what was skipped is scanned again.
    EXPECT_EQ(harness.calls->log,
              (std::vector<std::string>{"disk.scanCategories", "disk.scanDeveloperTools", "disk.scanConfig"}));

    // Asking for the helper turns it on through the fan service, and the
    // answer is what the system reports once that is done.
    harness.model().power().setHelperApproved(false);
    std::optional<PermissionStatus> answer;
    [](PermissionCoordinator* funnel, std::optional<PermissionStatus>* answer) -> QCoro::Task<> {
        auto asking = funnel->requestAndWait(PermissionID::privilegedHelper);
        *answer = co_await asking;
    }(&permissions.funnel(), &answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20'000));
    EXPECT_EQ(*answer, PermissionStatus::granted);
    EXPECT_TRUE(harness.model().power().helperApproved());  // the fan service read the registration

    // Probes wait while the model still needs onboarding.
    int ran = 0;
    auto probe = [&ran]() -> QCoro::Task<> {
        ++ran;
        co_return;
    };
    ASSERT_TRUE(harness.model().needsOnboarding());
    permissions.funnel().runProbe("first", probe);
    QTest::qWait(50);
    EXPECT_EQ(ran, 0);
    harness.model().setNeedsOnboarding(false);
    permissions.funnel().runProbe("second", probe);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran == 2; }, 10'000));
    ScanScope::setCurrent(scopeBefore);
}

// MARK: - Lazy services

TEST_F(DelegateTest, ServicesAreBuiltOnceAndTheContainerSharesThem) {
    DelegateHarness harness;
    auto& delegate = *harness.delegate;
    auto* processes = &delegate.processes();
    EXPECT_EQ(&delegate.processes(), processes);
    const AppServices& services = delegate.services();
    EXPECT_EQ(services.processes, static_cast<ProcessServicing*>(processes));
    EXPECT_EQ(services.memory, static_cast<MemoryServicing*>(&delegate.memory()));
    EXPECT_EQ(services.fans, static_cast<FanServicing*>(&delegate.fans()));
    EXPECT_EQ(services.energy, static_cast<EnergyServicing*>(&delegate.energy()));
    EXPECT_EQ(services.maintenance, static_cast<MaintenanceServicing*>(&delegate.maintenance()));
    EXPECT_EQ(services.updates, static_cast<UpdateServicing*>(&delegate.updates()));
    EXPECT_EQ(services.diagnose, static_cast<DiagnoseServicing*>(&delegate.diagnose()));
    EXPECT_EQ(services.clean, static_cast<CleanServicing*>(&delegate.clean()));
    EXPECT_EQ(services.apps, static_cast<AppsServicing*>(&delegate.apps()));
    EXPECT_EQ(&delegate.apps(), &delegate.apps());
    EXPECT_EQ(services.shell, static_cast<AppShellServicing*>(&delegate));
    EXPECT_EQ(services.disk, static_cast<DiskServicing*>(&delegate.disk()));
    EXPECT_EQ(&delegate.disk(), &delegate.disk());
    EXPECT_EQ(services.network, static_cast<NetworkServicing*>(&delegate.network()));
    EXPECT_EQ(&delegate.network(), &delegate.network());
    EXPECT_EQ(services.browsers, static_cast<BrowserInventoryServicing*>(&delegate.browsers()));
    EXPECT_EQ(&delegate.browsers(), &delegate.browsers());
    EXPECT_EQ(services.ai, static_cast<AIServicing*>(&delegate.ai()));
    EXPECT_EQ(&delegate.ai(), &delegate.ai());
    EXPECT_FALSE(harness.model().ai().scanning());
    EXPECT_FALSE(harness.model().ai().agentUsageScanning());
    // Building the service scans nothing.
    EXPECT_FALSE(harness.model().browsers().scanning());
    EXPECT_FALSE(harness.model().browsers().scanned());
    AppServices copy = delegate.services();
    EXPECT_EQ(copy.memory, services.memory);
    EXPECT_EQ(&delegate.services(), &services);
}

// One tweak service and one ledger behind both slots; building them reads
// no file (the launch hydrates the ledger off the main thread).
TEST_F(DelegateTest, TheSystemTweaksAreBuiltOnceAroundOneTweakService) {
    DelegateHarness harness;
    auto& delegate = *harness.delegate;
    auto& system = delegate.system();
    EXPECT_EQ(&delegate.system(), &system);
    const AppServices& services = delegate.services();
    EXPECT_EQ(services.systemTweaks, static_cast<SystemTweakServicing*>(&system.tweaks()));
    EXPECT_EQ(services.keyboardSettings, static_cast<KeyboardSettingsServicing*>(&system.keyboard()));
    EXPECT_EQ(services.dockSettings, static_cast<DockSettingsServicing*>(&system.dock()));
    EXPECT_EQ(services.finderSettings, static_cast<FinderSettingsServicing*>(&system.finder()));
    EXPECT_EQ(services.dialogSettings, static_cast<DialogSettingsServicing*>(&system.dialogs()));
    // Uninstalling reads the pinned tiles from the same bundle.
    ASSERT_TRUE(system.dockTiles());
    EXPECT_EQ(services.screenshots, static_cast<ScreenshotPipelineServicing*>(&system.screenshots()));
    EXPECT_FALSE(system.tweaks().ledger()->isLoaded());
}

TEST_F(DelegateTest, TheDeveloperPagesReachTheToolsServiceAndTheDiskServicesSurveysRun) {
    DelegateHarness harness;
    auto& delegate = *harness.delegate;
    EXPECT_EQ(delegate.services().tools, static_cast<ToolsServicing*>(&delegate.tools()));
    EXPECT_EQ(&delegate.tools(), &delegate.tools());
    // A survey without its reader would do nothing; the delegate gave each one.
    // (A quick reader may publish before the call returns.)
    DiskState& disk = harness.model().disk();
    QSignalSpy environment(&disk, &DiskState::environmentChanged);
    delegate.disk().scanConfig();
    delegate.disk().scanEnvironment();
    EXPECT_TRUE(QTest::qWaitFor([&] { return disk.configScanned() && !disk.envScanning(); }, 30'000));
    EXPECT_GT(environment.count(), 0);
}

// The tools service asks for the developer survey again through the service
// calls, and the survey publishes the global packages into the tools state.
TEST_F(DelegateTest, TheToolsServiceRescansThroughTheCallsAndTheSurveyPublishesGlobalPackages) {
    DelegateHarness harness;
    auto& delegate = *harness.delegate;
    QSignalSpy done(&delegate.tools(), &ToolsService::actionFinished);
    delegate.tools().installGlobal("npm", "left-pad");
    ASSERT_TRUE(done.count() > 0 || done.wait(10'000));
    EXPECT_EQ(harness.calls->count("disk.scanDeveloperTools"), 1u);

    auto standard = PreferenceDomain::standard();
    standard->set("Feature.developer", true);
    delegate.defaultsDidChange();
    ToolsState& tools = harness.model().tools();
    tools.setGlobalPackages({GlobalPackage{"npm:stale", "stale", "npm", "1", "", {}, std::nullopt}});
    QSignalSpy globals(&tools, &ToolsState::globalsChanged);
    delegate.disk().scanDeveloperTools();
    EXPECT_TRUE(QTest::qWaitFor([&] { return globals.count() > 0 && !harness.model().disk().devScanning(); }, 60'000));
    // The recorded runner lists nothing, so the stale package is gone.
    EXPECT_TRUE(tools.globalPackages().empty());
    standard->remove("Feature.developer");
}

TEST_F(DelegateTest, TheCheckupServiceRunsTheTableWithTheTiersGrantedNow) {
    DelegateHarness harness;
    auto& delegate = *harness.delegate;
    auto& checkup = delegate.checkup();
    EXPECT_EQ(&delegate.checkup(), &checkup);
    EXPECT_EQ(delegate.services().checkup, static_cast<CheckupServicing*>(&checkup));
    ASSERT_EQ(checkup.checks().size(), 26u);
    EXPECT_EQ(checkup.checks().front()->id().rawValue, "security.filevault");
    EXPECT_EQ(checkup.checks().back()->id().rawValue, "network.signal");
    EXPECT_FALSE(checkup.report());

    const bool wasFull = ScanScope::current().readsOtherAppData;
    ScanScope::setCurrent(true);
    harness.model().power().setHelperApproved(false);
    EXPECT_EQ(delegate.grantedTiers(), (GrantedTiers{true, false}));
    ScanScope::setCurrent(false);
    harness.model().power().setHelperApproved(true);
    EXPECT_EQ(delegate.grantedTiers(), (GrantedTiers{false, true}));
    ScanScope::setCurrent(wasFull);
}

// The digest's service is built once, sits in the container, keeps the
// model's docket current from the model's own states and acts on the model.
TEST_F(DelegateTest, TheDocketServiceFillsTheModelsDocketAndActsOnTheModel) {
    DelegateHarness harness;
    auto& delegate = *harness.delegate;
    auto& docket = delegate.docket();
    EXPECT_EQ(&delegate.docket(), &docket);
    EXPECT_EQ(delegate.services().docket, static_cast<DocketServicing*>(&docket));
    EXPECT_EQ(docket.reach().clean, static_cast<CleanServicing*>(&delegate.clean()));
    EXPECT_EQ(docket.reach().processes, static_cast<ProcessServicing*>(&delegate.processes()));
    EXPECT_EQ(docket.reach().memory, static_cast<MemoryServicing*>(&delegate.memory()));
    // No quick tools service yet: that verb has nothing to reach.
    EXPECT_FALSE(docket.reach().setMicMuted);
    // The assistant's field comes forward only while its model is ready,
    // which it never is here: asking from the digest opens the Ask page,
    // which says why, and requests no focus.
    ASSERT_TRUE(docket.reach().focusAsk);
    docket.reach().focusAsk();
    EXPECT_EQ(harness.model().ask().focusRequest(), 0);
    EXPECT_EQ(harness.model().desktopSection(), DesktopSection::ask);

    auto& overview = harness.model().overview();
    overview.setPendingUpdates({PendingUpdate{"apt", "2.6", "apt", false, 1'000}});
    overview.setUpdatesReadAt(std::chrono::system_clock::now());
    QCoreApplication::processEvents();
    const Docket& shown = harness.model().docket().docket();
    ASSERT_EQ(shown.tasks.size(), 1u);
    EXPECT_EQ(shown.tasks[0].id, "updates");
    EXPECT_TRUE(shown.looked);

    // The microphone is never read without a service to switch it back on.
    harness.model().quickTools().setMicMuted(true);
    QCoreApplication::processEvents();
    for (const auto& task : docket.refresh().tasks()) EXPECT_NE(task.kind, DocketTaskKind::microphoneMuted);

    DocketTask login;
    login.kind = DocketTaskKind::loginItems;
    docket.perform(login);
    EXPECT_EQ(harness.model().desktopSection(), DesktopSection::apps);
    DocketTask temporary;
    temporary.kind = DocketTaskKind::temporaryFiles;
    docket.perform(temporary);
    EXPECT_EQ(harness.model().docket().opensReview(), DocketReview::plunge);
}

// The monitoring coordinator's overview pass writes the model's overview
// state, and the stored baselines come back with the settings.
TEST_F(DelegateTest, TheOverviewPassFillsTheModelsOverview) {
    DelegateHarness harness;
    auto& coordinator = harness.delegate->monitoring();
    auto& overview = harness.model().overview();
    EXPECT_FALSE(overview.readAt());
    QSignalSpy read(&coordinator, &MonitoringCoordinator::overviewRead);
    coordinator.overviewTick();
    ASSERT_TRUE(read.count() > 0 || read.wait(20'000));
    EXPECT_TRUE(overview.readAt());
    EXPECT_TRUE(overview.storageCapacityBytes());  // statvfs of "/"
    EXPECT_TRUE(overview.sleepHolders());
    EXPECT_TRUE(overview.hasNVMeSMART());

    const std::string text = R"({"speed":[{"at":"2025-01-01T09:00:00Z","concern":0.35}]})";
    AppDefaults::store().set(OverviewBaselines::kKey, PropertyValue::Data(text.begin(), text.end()));
    harness.model().loadSettings();
    ASSERT_EQ(overview.baselines().count("speed"), 1u);
    EXPECT_DOUBLE_EQ(overview.baselines().at("speed").front().concern, 0.35);
    AppDefaults::store().remove(OverviewBaselines::kKey);
}

TEST_F(DelegateTest, TheCleanServiceAsksForTheDiskSpaceThroughTheServiceCalls) {
    DelegateHarness harness;
    auto& clean = harness.delegate->clean();
    EXPECT_EQ(&harness.delegate->clean(), &clean);
    const Date now = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
    clean.noteFreed(4'096, now, true);
    clean.noteFreed(8'192, now, false);  // within the refresh interval: no second read
    EXPECT_EQ(harness.calls->count("monitoring.refreshDiskSpace"), 1u);
    EXPECT_EQ(clean.freedSoFar(), 8'192);
    // Building it reads no ledger: the launch hydrates it off the main thread.
    EXPECT_FALSE(clean.isHydrated());
}

// The launch's installed-apps scan is what the clean scan's orphaned-data
// finder judges by: before it nothing is offered, after it a removed app's
// folder is, and an installed app's never.
TEST_F(DelegateTest, TheCleanScanFindsLeftoversByTheInstalledAppsTheAppsScanFound) {
    DelegateHarness harness;
    const std::string entry = xdgDataHome() + "/applications/org.example.Kept.desktop";
    std::vector<std::string> made{entry};
    std::filesystem::create_directories(std::filesystem::path(entry).parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Kept\nExec=kept\n";
    for (const char* name : {"org.example.Kept", "org.example.Left"}) {
        const std::string folder = xdgCacheHome() + "/" + name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/data") << std::string(4096, 'x');
        std::filesystem::last_write_time(folder,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::days(40));
        made.push_back(folder);
    }
    auto orphans = [&] {
        auto& clean = harness.delegate->clean();
        clean.startScan();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !clean.isScanning(); }, 100'000));
        std::vector<std::string> paths;
        if (clean.snapshot()) {
            for (const auto& finding : clean.snapshot()->findingsFor(CleanTarget::orphanedAppData)) {
                if (finding.path.find("org.example.") != std::string::npos) paths.push_back(finding.path);
            }
        }
        return paths;
    };
    EXPECT_TRUE(orphans().empty()) << "no installed-apps scan yet";
    harness.delegate->apps().scanInstalledApps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.model().apps().installedIdentities().has_value(); }, 60'000));
    EXPECT_TRUE(harness.model().apps().installedIdentities()->contains("org.example.Kept"));
    EXPECT_EQ(orphans(), std::vector<std::string>{xdgCacheHome() + "/org.example.Left"});
    for (const auto& path : made) std::filesystem::remove_all(path);
}

// The apps service removes a login item through System Events; how that
// run ended is what the delegate hands on.
TEST_F(DelegateTest, TheAppsServiceTellsTheAutomationPermissionWhatItsScriptRunsShowed) {
    struct Case {
        ShellResult deletion;
        std::optional<PermissionStatus> before;
        std::optional<PermissionStatus> after;  // none: nothing recorded
    };
    const std::string refused = "execution error: Not authorized to send Apple events to System Events. (-1743)";
    const std::string asking = "execution error: Not authorised to send Apple events to System Events. (-1744)";
    const std::vector<Case> cases{
        {{"", refused, 1}, std::nullopt, PermissionStatus::denied},
        {{"", asking, 1}, PermissionStatus::denied, PermissionStatus::notDetermined},
        {{"", "", 0}, PermissionStatus::denied, PermissionStatus::granted},
        {{"", "", 0}, std::nullopt, std::nullopt},
        {{"", "execution error: the item is gone (-1728)", 1}, PermissionStatus::denied, PermissionStatus::denied},
    };
    const LoginItem item{"Tool", "Tool", "/Applications/Tool.app", true, false};
    for (const auto& c : cases) {
        DelegateHarness harness;
        harness.commands->answer("/usr/bin/osascript", {"-e", AppsService::deleteLoginItemScript("Tool")}, c.deletion);
        auto& permissions = harness.model().permissions();
        if (c.before) permissions.record(PermissionID::automation, *c.before);
        harness.delegate->apps().removeLoginItem(item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.model().toast().has_value(); }, 20'000));
        if (c.after) {
            EXPECT_EQ(permissions.status(PermissionID::automation), *c.after);
        } else {
            EXPECT_FALSE(permissions.known().contains(PermissionID::automation));
        }
    }
}

TEST_F(DelegateTest, TheAppsServiceAnimatesOnlyOnceTheLaunchHasBegunAndToastsThroughTheModel) {
    DelegateHarness harness;
    int direct = 0;
    harness.delegate->motion().animate(MotionKind::standard, [&] { ++direct; });
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(harness.motion->animations, 0);

    // Built before the launch, the service still animates once it has begun.
    auto& apps = harness.delegate->apps();
    harness.launch();
    // The list read after a removal is set through the motion.
    apps.removeLoginItem(LoginItem{"Tool", "Tool", "/Applications/Tool.app", true, false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.model().toast().has_value(); }, 20'000));
    EXPECT_EQ(harness.motion->animations, 1);
    EXPECT_EQ(harness.model().toast()->text, "Couldn't remove Tool from login items.");
    EXPECT_EQ(harness.model().toast()->style, ToastStyle::error);
}

TEST_F(DelegateTest, AHelperAnsweringAgainReadsTheStartupItems) {
    DelegateHarness harness;
    harness.launch();
    harness.calls->log.clear();
    harness.delegate->helperDidBecomeReachable();
    EXPECT_EQ(harness.calls->log, std::vector<std::string>{"apps.scanStartupItems"});
}

TEST_F(DelegateTest, TheCurrentDelegateGoesWithIt) {
    {
        DelegateHarness harness;
        EXPECT_EQ(VantryAppDelegate::current(), harness.delegate.get());
    }
    EXPECT_EQ(VantryAppDelegate::current(), nullptr);
}

TEST_F(DelegateTest, TheFanServiceRecordsTheHelperPermission) {
    DelegateHarness harness;
    harness.delegate->fans().refresh();  // no helper is registered here
    EXPECT_NE(harness.model().permissions().status(PermissionID::privilegedHelper), PermissionStatus::granted);
    EXPECT_TRUE(harness.model().permissions().known().contains(PermissionID::privilegedHelper));
}

// MARK: - Quit

TEST_F(DelegateTest, QuitStepsRunInOrderAndFansAreHandedBackOnlyWhenForced) {
    DelegateHarness harness;
    harness.launch();
    harness.calls->log.clear();
    harness.delegate->requestQuit();
    EXPECT_EQ(harness.application.quits, 1);
    const std::vector<std::string> calm{"watchdog.stop", "memory.saveTrend", "suspension.resumeAll",
                                        "fanDaemon.closeConnection", "networkHistory.flush", "apps.stopWatching",
                                        "devices.stop", "quickTools.stop",
                                        "hangs.stop"};
    EXPECT_EQ(harness.calls->log, calm);
    for (const auto& record : Log::recent()) EXPECT_EQ(record.message.find("hand-back"), std::string::npos);

    for (bool confirmed : {true, false}) {
        DelegateHarness forced;
        forced.launch();
        forced.model().power().setFanMode(FanMode::cool);
        forced.calls->fansConfirm = confirmed;
        forced.calls->log.clear();
        Log::clearRecent();
        forced.delegate->requestQuit();
        const std::vector<std::string> steps{"watchdog.stop",
                                             "memory.saveTrend",
                                             "suspension.resumeAll",
                                             "fanDaemon.handBackFans(2.0)",
                                             "fanDaemon.closeConnection",
                                             "networkHistory.flush",
                                             "apps.stopWatching",
                                             "devices.stop", "quickTools.stop",
                                             "hangs.stop"};
        EXPECT_EQ(forced.calls->log, steps);
        bool logged = false;
        for (const auto& record : Log::recent()) {
            logged = logged || record.message == std::string("quitting with forced fans; hand-back ") +
                                                     (confirmed ? "confirmed" : "FAILED");
        }
        EXPECT_TRUE(logged);
        auto crumbs = test::breadcrumbsOf(*forced.delegate);
        ASSERT_GE(crumbs.size(), 2u);
        EXPECT_EQ(crumbs[crumbs.size() - 2].kind, Breadcrumb::Kind::daemonCall);
        EXPECT_EQ(crumbs.back().kind, Breadcrumb::Kind::daemonReturned);
    }
}

TEST_F(DelegateTest, AQuitWaitsForTheLastUninstallBatch) {
    DelegateHarness harness;
    harness.launch();
    auto& delegate = *harness.delegate;
    {
        auto first = delegate.beginDestructiveBatch();
        auto second = delegate.beginDestructiveBatch();
        EXPECT_EQ(delegate.destructiveBatchesInFlight(), 2);
        delegate.requestQuit();
        delegate.requestQuit();
        EXPECT_TRUE(delegate.terminationDeferred());
        ASSERT_TRUE(harness.model().toast());
        EXPECT_EQ(harness.model().toast()->text, "Finishing an uninstall before quitting\u2026");
        EXPECT_EQ(harness.application.quits, 0);
        first.finish();
        EXPECT_EQ(harness.application.quits, 0);
        EXPECT_TRUE(delegate.terminationDeferred());
    }  // the second batch ends as its guard goes
    EXPECT_EQ(harness.application.quits, 1);
    EXPECT_FALSE(delegate.terminationDeferred());
    EXPECT_EQ(harness.calls->count("hangs.stop"), 1u);
}

// The apps service the container hands out uninstalls through the real
// funnel, holds a quit while its batch runs, and leaves its audit record and
// the Trash prompt behind.
TEST_F(DelegateTest, AnUninstallThroughTheContainerHoldsAQuitAndLeavesItsRecord) {
    DelegateHarness harness;
    harness.launch();
    const std::string name = "vantry-e2e-" + std::to_string(::getpid());
    const std::string bundle = Places::current().home() + "/Applications/" + name + ".app";
    std::filesystem::create_directories(bundle + "/Contents/MacOS");
    std::ofstream(bundle + "/Contents/MacOS/tool") << std::string(64 * 1024, 'x');
    InstalledApp app(bundle, "E2E", bundle, "org.example.e2e", "1", 64 * 1024, 0, {}, std::nullopt, std::nullopt,
                     false, false, "", false, std::nullopt);
    harness.model().apps().setInstalled({app});

    AppsServicing* apps = harness.delegate->services().apps;
    ASSERT_TRUE(apps);
    bool completed = false;
    apps->uninstallBatch({app}, {}, false, {}, [&] { completed = true; });
    EXPECT_EQ(harness.delegate->destructiveBatchesInFlight(), 1);
    harness.delegate->requestQuit();
    EXPECT_TRUE(harness.delegate->terminationDeferred());
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed; }, 30'000));
    EXPECT_EQ(harness.delegate->destructiveBatchesInFlight(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.application.quits == 1; }, 10'000));

    EXPECT_FALSE(std::filesystem::exists(bundle));
    const std::string trashed = Places::current().home() + "/.local/share/Trash/files/" + name + ".app";
    EXPECT_TRUE(std::filesystem::exists(trashed));
    EXPECT_TRUE(harness.model().apps().installed().empty());
    EXPECT_EQ(harness.model().apps().uninstallRun().stages.at(bundle), UninstallStage::done("Moved to the Trash"));
    ASSERT_TRUE(harness.model().disk().emptyTrashPromptGB());
    EXPECT_GT(*harness.model().disk().emptyTrashPromptGB(), 0);
    std::ifstream audit(harness.delegate->audit()->path());
    std::string line;
    ASSERT_TRUE(std::getline(audit, line));
    EXPECT_NE(line.find("\"uninstall\""), std::string::npos) << line;
    EXPECT_NE(line.find("E2E"), std::string::npos) << line;
    std::filesystem::remove_all(trashed);
    std::filesystem::remove(Places::current().home() + "/.local/share/Trash/info/" + name + ".app.trashinfo");
}

TEST_F(DelegateTest, EndingABatchWithoutAQuitAnswersNothing) {
    DelegateHarness harness;
    harness.launch();
    auto& delegate = *harness.delegate;
    { auto batch = delegate.beginDestructiveBatch(); }
    { auto moved = std::move(*std::make_unique<DestructiveBatch>(delegate.beginDestructiveBatch())); }
    EXPECT_EQ(delegate.destructiveBatchesInFlight(), 0);
    EXPECT_EQ(harness.application.quits, 0);
    delegate.requestQuit();
    EXPECT_EQ(harness.application.quits, 1);
}

TEST_F(DelegateTest, AHeldQuitGoesAheadWhenTheWaitRunsOutAndSaysSo) {
    DelegateHarness harness;
    harness.launch();
    auto batch = harness.delegate->beginDestructiveBatch();
    harness.delegate->requestQuit();
    EXPECT_EQ(harness.application.quits, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.application.quits == 1; }, 10'000));
    EXPECT_EQ(harness.calls->count("suspension.resumeAll"), 1u);
    bool logged = false;
    for (const auto& record : Log::recent()) {
        logged = logged || (record.level == LogLevel::error && record.message.find("did not end") != std::string::npos);
    }
    EXPECT_TRUE(logged);
    batch.finish();  // late: the app has already quit once
    EXPECT_EQ(harness.application.quits, 1);
}

TEST_F(DelegateTest, APauseStillUnderWayWhenTheAppQuitsLeavesNothingStopped) {
    DelegateHarness harness;
    harness.launch();
    auto& delegate = *harness.delegate;
    harness.calls->onResumeAllPaused = [&delegate] { delegate.suspension()->resumeAll(); };
    test::SleepingChild child;

    // Every thread for work the user waits on is busy, so the pause waits its turn.
    QThreadPool& pool = BackgroundLane::shared().userInitiatedPool();
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int busy = 0;
    for (int i = 0; i < pool.maxThreadCount(); ++i) {
        (void)QtConcurrent::run(&pool, [&] {
            std::unique_lock lock(mutex);
            ++busy;
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
        });
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return busy == pool.maxThreadCount(); }));
    }
    delegate.processes().pause({child.token()});
    delegate.requestQuit();
    ASSERT_EQ(harness.application.quits, 1);
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    changed.notify_all();
    pool.waitForDone();  // as the app's end does: the queued pause runs now

    EXPECT_FALSE(child.stopped());
    EXPECT_TRUE(delegate.suspension()->paused().empty());
}

TEST_F(DelegateTest, QuittingAnAppByItsBundleOrDesktopEntryAsksTheCopyShown) {
    DelegateHarness harness;
    test::TempFolder& folder = harness.folder;
    test::ScopedEnv dataHome("XDG_DATA_HOME", folder / "data");
    const std::string foo = test::makeAppShapedSleep(folder, "Foo");
    const std::string napper = folder / "bin/napper";
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::copy_file("/bin/sleep", napper);
    const std::string entry = folder.write("data/applications/org.example.Napper.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Napper\nExec=" + napper + " %U\n");
    struct Case {
        std::string name;
        std::string app;  // a bundle path or a desktop id
        std::string executable;
    };
    for (const Case& c : std::vector<Case>{{"Foo", folder / "Foo.app", foo},
                                           {"Napper", entry, napper},
                                           {"Napper", "org.example.Napper", napper}}) {
        test::SleepingChild child(c.executable);
        // The copy the page showed, as its scan saw it.
        TrackedProcess shown;
        shown.pid = child.pid();
        shown.startTime = child.token().startTime;
        shown.executablePath = c.executable;
        harness.model().process().setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {shown}));
        const auto before = harness.model().toast() ? std::optional(harness.model().toast()->id) : std::nullopt;
        harness.delegate->processes().quitApp(c.name, false, c.app, {child.token()});
        // Said once the process table shows it gone.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return harness.model().toast() && std::optional(harness.model().toast()->id) != before; }, 20'000))
            << c.app;
        EXPECT_EQ(harness.model().toast()->text, "Quit " + c.name) << c.app;
        EXPECT_FALSE(isProcessAlive(child.token())) << c.app;
    }
}

TEST_F(DelegateTest, TheOverlaysResumeReachesThePausedProcessByItsRecordedStartTime) {
    struct Overlay final : PauseOverlayPresenting {
        std::vector<std::set<std::int32_t>> syncs;
        void showPaused(const std::set<std::int32_t>& paused) override { syncs.push_back(paused); }
    } overlay;
    DelegateHarness harness(false, false, {}, &overlay);
    test::SleepingChild child;
    ASSERT_TRUE(harness.delegate->suspension()->suspend(child.pid(), child.token().startTime));
    harness.model().process().setSuspendedPids({child.pid()});
    // The stop is a signal: the child takes it when next scheduled.
    ASSERT_TRUE(child.waitUntilStopped(true));

    harness.delegate->resumePausedApp(child.pid() + 100000);  // not paused by the app: nothing
    harness.delegate->resumePausedApp(child.pid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child.stopped(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay.syncs.empty(); }, 10000));
    EXPECT_EQ(overlay.syncs.back(), std::set<std::int32_t>{});
    EXPECT_TRUE(harness.delegate->suspension()->paused().empty());
}

// MARK: - Sleep, wake, activation, defaults

TEST_F(DelegateTest, SleepResumesPausedProcessesOnlyWhenSomeArePaused) {
    DelegateHarness harness;
    harness.delegate->systemWillSleep();
    EXPECT_EQ(harness.calls->log, (std::vector<std::string>{"memory.saveTrend", "networkHistory.flush"}));

    harness.calls->log.clear();
    harness.model().process().setSuspendedPids({11, 12, 13});
    harness.delegate->systemWillSleep();
    const std::vector<std::string> expected{"memory.saveTrend", "networkHistory.flush", "suspension.resumeAll",
                                            "processes.syncPausedOverlay"};
    EXPECT_EQ(harness.calls->log, expected);
    EXPECT_TRUE(harness.model().process().suspendedPids().empty());
}

TEST_F(DelegateTest, WakeReappliesAForcedFanModeOnlyWithTheHelperEnabled) {
    struct Case {
        FanMode mode;
        FanDaemonState helper;
        bool reapplied;
    };
    for (const auto& c : {Case{FanMode::cool, FanDaemonState::enabled, true},
                          Case{FanMode::cool, FanDaemonState::requiresApproval, false},
                          Case{FanMode::automatic, FanDaemonState::enabled, false}}) {
        DelegateHarness harness;
        harness.model().power().setFanMode(c.mode);
        harness.model().power().setFanDaemonState(c.helper);
        harness.delegate->systemDidWake();
        EXPECT_EQ(harness.calls->contains("fans.applyMode(" + std::to_string(int(c.mode)) + ")"), c.reapplied);
        EXPECT_EQ(harness.calls->log.back(), "energy.refresh");
    }
}

TEST_F(DelegateTest, ActivationShowsTheRescuesMadeWhileAway) {
    DelegateHarness harness;
    harness.delegate->recordRescue({501, 502}, 1.2);
    harness.delegate->recordRescue({503}, 0.3);
    harness.delegate->appDidBecomeActive();
    // The permissions are read again and settled, and the switches read back, on every activation.
    EXPECT_EQ(harness.calls->log,
              (std::vector<std::string>{"permissions.refreshAllThenSettle", "quickTools.refreshSwitchStates"}));
    ASSERT_TRUE(harness.model().toast());
    EXPECT_EQ(harness.model().toast()->text.rfind("While you were away: Vantry stopped 3 runaway processes \u00b7 reclaimed ", 0),
              0u);
    EXPECT_EQ(AppDefaults::store().object("vantry.pendingRescue.count")->integerReading(), 0);
    harness.model().showToast("other", ToastStyle::info);
    harness.delegate->appDidBecomeActive();  // nothing pending any more
    EXPECT_EQ(harness.model().toast()->text, "other");
    EXPECT_FALSE(harness.calls->contains("fans.refreshHelperState"));
    harness.model().power().setFanDaemonState(FanDaemonState::requiresApproval);
    harness.delegate->appDidBecomeActive();
    EXPECT_TRUE(harness.calls->contains("fans.refreshHelperState"));
}

TEST_F(DelegateTest, KernelPressureNeverLeavesHealthBetterThanTheLevel) {
    DelegateHarness harness;
    Snapshot calm;
    calm.totalGB = 16;
    calm.freeGB = 12;
    calm.health = Health::flowing;
    harness.model().memory().setSnapshot(calm);
    harness.delegate->applyKernelPressure(MemoryPressureLevel::critical);
    EXPECT_EQ(harness.model().memory().kernelPressure(), MemoryPressureLevel::critical);
    EXPECT_EQ(harness.model().memory().snapshot().health, Health::clogged);
}

TEST_F(DelegateTest, HelperInterruptionsCloseTogetherCauseOneReconcile) {
    DelegateHarness harness;
    harness.launch();
    harness.calls->log.clear();
    for (int i = 0; i < 3; ++i) harness.delegate->helperConnectionInterrupted();
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.calls->contains("fans.reconcileDaemon"); }, 10'000));
    QTest::qWait(200);
    EXPECT_EQ(harness.calls->count("fans.reconcileDaemon"), 1u);
}

TEST_F(DelegateTest, ADefaultsChangeOfTheFeatureFlagsPrunesNavigation) {
    DelegateHarness harness;
    auto standard = PreferenceDomain::standard();
    standard->set("Feature.developer", true);
    harness.delegate->defaultsDidChange();
    auto& model = harness.model();
    EXPECT_TRUE(model.settings().features().contains(FeatureFlag::developer));
    model.navigate(DesktopSection::developer);
    model.navigate(DesktopSection::clean);
    model.navigate(DesktopSection::developer);

    QSignalSpy navigation(&model, &VantryModel::navigationChanged);
    standard->set("Other.key", 1);
    harness.delegate->defaultsDidChange();  // the flags did not change
    EXPECT_EQ(navigation.count(), 0);

    standard->set("Feature.developer", false);
    harness.delegate->defaultsDidChange();
    EXPECT_EQ(model.desktopSection(), DesktopSection::dashboard);
    EXPECT_EQ(model.backStack(), (std::vector<DesktopSection>{DesktopSection::dashboard, DesktopSection::clean}));
    standard->remove("Feature.developer");
    standard->remove("Other.key");
}

// MARK: - Polling jobs

TEST_F(DelegateTest, TheJobTableDrivesTheSchedulerWithItsTimings) {
    DelegateHarness harness;
    auto& delegate = *harness.delegate;
    delegate.scheduleJobs();
    const auto& jobs = delegate.scheduler().jobs();
    std::vector<std::string> names;
    for (const auto& job : jobs) names.push_back(job.name);
    EXPECT_EQ(names, (std::vector<std::string>{"heartbeat", "memory", "sensors", "process", "vitals", "monitors",
                                               "devices", "bin", "overview", "overviewSlow", "network", "networkUsage"}));
    const std::map<std::string, std::string> expectedTick{
        {"heartbeat", "watchdog.heartbeat"},
        {"memory", "memory.refresh"},
        {"sensors", "monitoring.sensorsTick"},
        {"process", "monitoring.scanProcesses(utility)"},
        {"vitals", "monitoring.vitalsTick"},
        {"monitors", "monitors.tick"},
        {"devices", "devices.scan"},
        {"bin", "disk.binTick"},
        {"overview", "monitoring.overviewTick"},
        {"overviewSlow", "monitoring.overviewSlowTick"},
        {"network", "network.refreshSockets"},
        {"networkUsage", "network.refreshUsage"},
    };
    harness.model().dashboardVisible = true;
    harness.calls->networkPolls = true;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        harness.calls->log.clear();
        delegate.scheduler().fire(index);
        EXPECT_EQ(harness.calls->log, std::vector<std::string>{expectedTick.at(jobs[index].name)}) << jobs[index].name;
    }
    EXPECT_EQ(harness.timers->repeatingCount(), jobs.size());
    // The overview fires once at launch; the Trash and overviewSlow wait 30 s.
    EXPECT_EQ(harness.timers->onceCount(), 3u);
}

TEST_F(DelegateTest, NetworkJobsRefreshOnlyWhileTheGateIsOpen) {
    DelegateHarness harness;
    harness.model().dashboardVisible = true;
    const std::vector<std::pair<PollingJobID, std::string>> ticks{{PollingJobID::network, "network.refreshSockets"},
                                                                  {PollingJobID::networkUsage, "network.refreshUsage"}};
    for (bool open : {false, true}) {
        harness.calls->networkPolls = open;
        for (const auto& [job, call] : ticks) {
            harness.calls->log.clear();
            harness.delegate->tickFor(job)();
            EXPECT_EQ(harness.calls->contains(call), open) << call;
        }
    }
    // Every 5 s and every 2 s; neither fires at launch.
    harness.delegate->scheduleJobs();
    harness.calls->log.clear();
    harness.timers->advance(10);
    EXPECT_EQ(harness.calls->count("network.refreshSockets"), 2u);
    EXPECT_EQ(harness.calls->count("network.refreshUsage"), 5u);
}

TEST_F(DelegateTest, TheTrafficHistoryIsSharedWithTheStateAndFedByVitalsSamples) {
    DelegateHarness harness;
    harness.launch();
    auto& delegate = *harness.delegate;
    ASSERT_TRUE(delegate.networkHistory());
    EXPECT_EQ(harness.model().network().history(), delegate.networkHistory());
    delegate.vitalsSampled(1000, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    delegate.vitalsSampled(1000, 10);
    const auto live = delegate.networkHistory()->liveSeries();
    ASSERT_EQ(live.size(), 1u) << "the first sample only started the clock";
    EXPECT_NEAR(live[0].downBytes, 1000 * live[0].seconds, 1e-6);
    // The service records into the same history and writes the model's state.
    EXPECT_EQ(&delegate.network(), &delegate.network());
    harness.model().dashboardVisible = true;
    harness.model().setDesktopSection(DesktopSection::network);
    EXPECT_TRUE(delegate.network().shouldPoll());
}

TEST_F(DelegateTest, HiddenJobsThinOutAndLaunchFiresRunOnce) {
    DelegateHarness harness;
    harness.delegate->scheduleJobs();
    harness.calls->log.clear();
    harness.timers->advance(0);
    EXPECT_EQ(harness.calls->log, std::vector<std::string>{"monitoring.overviewTick"});
    harness.calls->log.clear();
    harness.timers->advance(60);  // nothing visible
    EXPECT_EQ(harness.calls->count("watchdog.heartbeat"), 12u);
    EXPECT_EQ(harness.calls->count("memory.refresh"), 2u);       // every 30 s
    EXPECT_EQ(harness.calls->count("monitoring.sensorsTick"), 2u);
    EXPECT_EQ(harness.calls->count("monitoring.overviewSlowTick"), 1u);  // the launch fire at 30 s
    EXPECT_EQ(harness.calls->count("monitoring.overviewTick"), 0u);      // 180 s while hidden
    harness.calls->log.clear();
    harness.model().popoverVisible = true;
    harness.timers->advance(60);
    EXPECT_EQ(harness.calls->count("memory.refresh"), 10u);
    EXPECT_EQ(harness.calls->count("monitoring.overviewTick"), 1u);
}

TEST_F(DelegateTest, UIVisibilityIsThePopoverOrTheMainWindow) {
    DelegateHarness harness;
    auto& model = harness.model();
    for (auto [popover, dashboard] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        model.popoverVisible = popover;
        model.dashboardVisible = dashboard;
        EXPECT_EQ(harness.delegate->isUIVisible(), popover || dashboard);
    }
}

TEST_F(DelegateTest, TicksDoNothingOnceTheDelegateIsGone) {
    DelegateHarness harness;
    auto tick = harness.delegate->tickFor(PollingJobID::memory);
    tick();
    EXPECT_EQ(harness.callLog, std::vector<std::string>{"memory.refresh"});
    harness.delegate.reset();
    tick();
    EXPECT_EQ(harness.callLog.size(), 1u);
}

}  // namespace
}  // namespace vantry
