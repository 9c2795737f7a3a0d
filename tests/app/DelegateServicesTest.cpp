#include "DelegateHarness.h"
#include "overview/services/OverviewCardsState.h"
#include "monitoring/RestartReceipt.h"
#include "app/services/AutopilotState.h"

#include "ai/services/AIService.h"
#include "ai/services/AIState.h"
#include "app/services/AppShellServicing.h"
#include "app/services/MainThreadWatchdog.h"
#include "app/services/UpdaterController.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "ask/services/AskState.h"
#include "base/services/BackgroundLane.h"
#include "browsers/services/BrowserInventoryService.h"
#include "browsers/services/BrowserState.h"
#include "checkup/services/CheckupService.h"
#include "clean/services/CleanService.h"
#include "developer/services/ToolsService.h"
#include "developer/services/ToolsState.h"
#include "disk/services/DiskService.h"
#include "disk/services/DiskState.h"
#include "docket/services/DocketService.h"
#include "docket/services/DocketState.h"
#include "files/ScanScope.h"
#include "helper/SystemdHelperRegistration.h"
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
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "processes/services/ProcessState.h"
#include "network/NetworkHistoryStore.h"
#include "network/services/NetworkService.h"
#include "network/services/NetworkTabState.h"
#include "monitoring/OverviewBaselines.h"
#include "overview/services/OverviewState.h"
#include "platform/Log.h"
#include "platform/OwnFolders.h"
#include "platform/Places.h"
#include "platform/qt/UserNotifications.h"
#include "processes/ChildProcess.h"
#include "processes/services/PauseOverlayPresenting.h"
#include "processes/services/ProcessService.h"
#include "app/services/PermissionCoordinator.h"
#include "app/services/PermissionsService.h"
#include "app/services/PermissionsState.h"
#include "support/SleepingChild.h"
#include "tweaks/services/SystemServices.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace delegateServicesTest {
namespace {

using test::DelegateTest;
using test::DelegateHarness;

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
    // The updates are one reading with the app check: none of it counts
    // until that has answered too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(harness.model().docket().docket().tasks.empty());
    harness.model().apps().updatesWaiting().setApps({});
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
    // The sleep holders are the login manager's answer, unknown where none
    // answers: the coordinator's own test holds both.
    EXPECT_TRUE(overview.hasNVMeSMART());

    const std::string text = R"({"speed":[{"at":"2025-01-01T09:00:00Z","concern":0.35}]})";
    AppDefaults::store().set(OverviewBaselines::kKey, PropertyValue::Data(text.begin(), text.end()));
    harness.model().loadSettings();
    ASSERT_EQ(overview.baselines().count("speed"), 1u);
    EXPECT_DOUBLE_EQ(overview.baselines().at("speed").front().concern, 0.35);
    AppDefaults::store().remove(OverviewBaselines::kKey);
}

// The sensors tick asks whether a build runs among the scan's processes: the
// app's own wiring sets the build phase while builds pause the autopilot.
TEST_F(DelegateTest, TheSensorsTickSeesABuildAmongTheScansProcesses) {
    DelegateHarness harness;
    auto& coordinator = harness.delegate->monitoring();
    auto& autopilot = harness.model().autopilot();
    autopilot.set(&AutopilotValues::pauseDuringBuilds, true);
    TrackedProcess ninja;
    ninja.pid = 4100;
    ninja.comm = "ninja";
    ninja.executablePath = "/usr/bin/ninja";
    ninja.args = "ninja -C build";
    harness.model().process().setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {ninja}));
    QSignalSpy phase(&autopilot, &AutopilotState::buildPhaseChanged);
    coordinator.sensorsTick();
    ASSERT_TRUE(phase.count() > 0 || phase.wait(20'000));
    EXPECT_EQ(autopilot.buildPhase(), BuildPhase::running);

    TrackedProcess editor = ninja;
    editor.comm = "gedit";
    editor.executablePath = "/usr/bin/gedit";
    editor.args = "gedit notes.txt";
    harness.model().process().setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {editor}));
    phase.clear();
    coordinator.sensorsTick();
    ASSERT_TRUE(phase.count() > 0 || phase.wait(20'000));
    EXPECT_EQ(autopilot.buildPhase(), BuildPhase::watching);
}

// What the readings were before a restart, saved at quit, comes back as the
// Restart card's receipt once memory is read after the boot.
TEST_F(DelegateTest, TheRestartReceiptLandsOnTheOverviewsRestartCard) {
    using namespace std::chrono_literals;
    DelegateHarness harness;
    auto& coordinator = harness.delegate->monitoring();
    const Date now = std::chrono::system_clock::now();
    RestartReadings::save(RestartReadings{1.0, 6.0, MemoryPressureLevel::critical, now - 2h, now - 1min},
                          AppDefaults::store());
    Snapshot reading;
    reading.totalGB = 16;
    reading.freeGB = 9;
    reading.pressureLevel = MemoryPressureLevel::normal;
    harness.model().memory().setSnapshot(reading);
    coordinator.settleRestartReceipt(now - 5min);
    auto receipt = harness.model().overviewCards().freshReceipt(BentoWidget::restart, std::chrono::system_clock::now());
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->act, "Restarted");
    AppDefaults::store().remove(RestartReadings::kKey);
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
    // dpkg's database and the unit folders are the test's own, and empty.
    test::TempFolder root;
    test::ScopedSystemRoot systemRoot(root.path());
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

TEST_F(DelegateTest, TheAppsServiceAnimatesOnlyOnceTheLaunchHasBegunAndToastsThroughTheModel) {
    DelegateHarness harness;
    int direct = 0;
    harness.delegate->motion().animate(MotionKind::standard, [&] { ++direct; });
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(harness.motion->animations, 0);

    // Built before the launch, the service still animates once it has begun.
    auto& apps = harness.delegate->apps();
    harness.launch();
    // The list read after a switch is set through the motion (here the
    // switch fails: no systemctl is found, and the toast names it).
    StartupItem unit;
    unit.label = "sync.service";
    unit.path = harness.folder / "config/systemd/user/sync.service";
    apps.setStartupItem(unit, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.model().toast().has_value(); }, 20'000));
    EXPECT_EQ(harness.motion->animations, 1);
    EXPECT_EQ(harness.model().toast()->text, "systemctl is missing, so nothing was switched.");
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
    // A system without the helper's units, whatever this machine has.
    test::TempFolder root;
    test::ScopedSystemRoot systemRoot(root.path());
    DelegateHarness harness;
    harness.delegate->fans().refresh();  // no helper is registered here
    EXPECT_NE(harness.model().permissions().status(PermissionID::privilegedHelper), PermissionStatus::granted);
    EXPECT_TRUE(harness.model().permissions().known().contains(PermissionID::privilegedHelper));
}

}  // namespace
}  // namespace delegateServicesTest
}  // namespace vantry
