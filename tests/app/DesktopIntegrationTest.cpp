// The delegate and the desktop around it: the hang announcement, launch at
// login, the settings panels, restarting, the desktop entry's actions and
// the global shortcuts.
#include "DelegateHarness.h"

#include "app/AppURL.h"
#include "app/HangAnnouncement.h"
#include "app/services/MainThreadWatchdog.h"
#include "app/views/VantryApp.h"
#include "app/services/PermissionsService.h"
#include "helper/services/MaintenanceState.h"
#include "model/AppDefaults.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "monitoring/RestartReceipt.h"
#include "model/services/MemoryState.h"
#include "system/services/VitalsState.h"
#include "platform/Log.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace desktopIntegrationTest {
namespace {

using test::DelegateHarness;

bool logged(const std::string& category, const std::string& message) {
    for (const auto& record : Log::recent()) {
        if (record.category == category && record.message == message) return true;
    }
    return false;
}

struct DesktopTest : ::testing::Test {
    void SetUp() override {
        AppDefaults::store().removeAll();
        PreferenceDomain::standard()->removeAll();
        Log::clearRecent();
    }
};

// MARK: - Hang announcement

HangReport report(double seconds, HangReport::Outcome outcome, SystemPressure pressure = {}) {
    HangReport hang;
    hang.stallNanos = static_cast<std::uint64_t>(seconds * 1e9);
    hang.outcome = outcome;
    hang.pressure = pressure;
    return hang;
}

TEST(HangAnnouncementTest, OnlyHangsTheMachineDoesNotExplainAreAnnounced) {
    using O = HangReport::Outcome;
    SystemPressure normal;
    normal.memory = SystemPressure::MemoryLevel::normal;
    normal.busyFraction = 0.9;
    normal.ownBusyFraction = 0.85;  // the app itself used most of the processor
    SystemPressure saturated = normal;
    saturated.busyFraction = 0.99;
    saturated.ownBusyFraction = 0.02;
    saturated.runQueuePerCore = 2.5;
    SystemPressure critical;
    critical.memory = SystemPressure::MemoryLevel::critical;
    struct Case {
        const char* what;
        HangReport hang;
        std::optional<HangAnnouncement> expected;
    };
    const std::vector<Case> cases{
        {"6.4 s recovered", report(6.4, O::recovered, normal),
         HangAnnouncement{"Vantry stopped responding for 6s, then recovered", "clock.badge.exclamationmark",
                          "announcing a recovered hang of 6400ms"}},
        {"4.9 s is too short", report(4.9, O::recovered, normal), std::nullopt},
        {"5.0 s is enough", report(5.0, O::recovered, normal),
         HangAnnouncement{"Vantry stopped responding for 5s, then recovered", "clock.badge.exclamationmark",
                          "announcing a recovered hang of 5000ms"}},
        {"7 s while others saturate the machine", report(7, O::recovered, saturated), std::nullopt},
        {"10 s is severe whatever the machine does", report(10, O::recovered, saturated),
         HangAnnouncement{"Vantry stopped responding for 10s, then recovered", "clock.badge.exclamationmark",
                          "announcing a recovered hang of 10000ms"}},
        {"critical memory explains any hang", report(30, O::fatal, critical), std::nullopt},
        {"a fatal one needs no length", report(0.5, O::fatal, normal),
         HangAnnouncement{"Vantry stopped responding the last time you used it", "exclamationmark.triangle",
                          "announcing a fatal hang of 500ms"}},
    };
    for (const auto& c : cases) EXPECT_EQ(hangAnnouncement(c.hang, HangThresholds::standard()), c.expected) << c.what;
}

TEST_F(DesktopTest, OneHangToastARunAtMost) {
    DelegateHarness harness;
    harness.launch();
    std::vector<std::string> toasts;
    QObject::connect(&harness.model(), &VantryModel::toastChanged, [&] {
        if (auto toast = harness.model().toast()) toasts.push_back(toast->text);
    });
    auto reports = harness.delegate->hangs().reports();
    SystemPressure critical;
    critical.memory = SystemPressure::MemoryLevel::critical;
    reports->yield(report(8, HangReport::Outcome::recovered, critical));  // explained: dropped
    reports->yield(report(4, HangReport::Outcome::fatal));
    reports->yield(report(6, HangReport::Outcome::recovered));
    QTest::qWait(50);
    EXPECT_EQ(toasts, std::vector<std::string>{"Vantry stopped responding the last time you used it"});
    EXPECT_TRUE(logged("diagnostics", "announcing a fatal hang of 4000ms"));
    EXPECT_FALSE(logged("diagnostics", "announcing a recovered hang of 6000ms"));
}

// MARK: - Launch at login

TEST_F(DesktopTest, LaunchAtLoginMirrorsTheAutostartEntryAtLaunchAndOnActivation) {
    DelegateHarness harness;
    const std::string entry = harness.loginItem->path();
    harness.folder.write("config/autostart/com.dunmarrow.vantry.desktop",
                         "[Desktop Entry]\nType=Application\nExec=/opt/vantry/bin/vantry\n");
    harness.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.model().settings().launchAtLogin(); }, 10'000));

    // Switched off in the desktop's own settings while the app runs.
    harness.folder.write("config/autostart/com.dunmarrow.vantry.desktop",
                         "[Desktop Entry]\nType=Application\nExec=/opt/vantry/bin/vantry\nHidden=true\n");
    Log::clearRecent();
    harness.delegate->appDidBecomeActive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness.model().settings().launchAtLogin(); }, 10'000));
    EXPECT_TRUE(logged("launch", "launch at login \u2192 off"));
    // Nothing changed: nothing written, nothing logged.
    Log::clearRecent();
    harness.delegate->appDidBecomeActive();
    QTest::qWait(100);
    EXPECT_FALSE(logged("launch", "launch at login \u2192 off"));
}

TEST_F(DesktopTest, TheToggleWritesOrRemovesTheEntryAndAlwaysShowsWhatIsThere) {
    DelegateHarness harness;
    AppShellServicing& shell = *harness.delegate;
    shell.setLaunchAtLogin(true);
    EXPECT_TRUE(harness.model().settings().launchAtLogin());
    EXPECT_TRUE(std::filesystem::exists(harness.loginItem->path()));
    shell.setLaunchAtLogin(false);
    EXPECT_FALSE(harness.model().settings().launchAtLogin());
    EXPECT_FALSE(std::filesystem::exists(harness.loginItem->path()));
    EXPECT_EQ(harness.application.log, std::vector<std::string>{});

    // An entry that cannot be written: the alert, and the toggle as the status says.
    harness.folder.mkdir("config/autostart/com.dunmarrow.vantry.desktop/occupied");
    shell.setLaunchAtLogin(true);
    EXPECT_EQ(harness.application.log,
              std::vector<std::string>{"alert Couldn't change Launch at Login | " +
                                       std::string(userMessage(AppLoginItem::Error::notWritten))});
    EXPECT_FALSE(harness.model().settings().launchAtLogin());
}

// MARK: - Settings panels and restart

TEST_F(DesktopTest, PanesTheDesktopLacksAreLoggedAndOfferedNowhere) {
    DelegateHarness harness;
    harness.launch();
    AppShellServicing& shell = *harness.delegate;
    for (auto link : {SystemSettingsLink::softwareUpdate, SystemSettingsLink::timeMachine}) {
        EXPECT_FALSE(shell.canOpenSystemSettingsPane(link));
    }
    shell.openSystemSettingsPane(SystemSettingsLink::timeMachine);
    EXPECT_TRUE(logged("windows", "no pane matched for com.apple.Time-Machine-Settings.extension"));
    auto crumbs = test::breadcrumbsOf(*harness.delegate);
    ASSERT_FALSE(crumbs.empty());
    EXPECT_EQ(crumbs.back().kind, Breadcrumb::Kind::userAction);
    EXPECT_EQ(crumbs.back().subject, Breadcrumb::Subject::permissions);
}

TEST_F(DesktopTest, ARestartNotesTheReadingsItCanClearsTheFontFlagAndReportsARefusal) {
    const Date boot = std::chrono::system_clock::now() - std::chrono::hours(30);
    struct Case {
        const char* what;
        double totalGB;
        std::optional<Date> bootTime;
        MemoryPressureLevel kernel;
        std::optional<RestartError> answer;
        std::optional<std::string> pressure;  // noted; nothing: no record
        std::optional<std::string> toast;
    };
    const std::vector<Case> cases{
        {"a reading and a boot time", 16, boot, MemoryPressureLevel::critical, std::nullopt, "critical", std::nullopt},
        {"the kernel level still unknown", 16, boot, MemoryPressureLevel::unknown, std::nullopt, "warn", std::nullopt},
        {"right after launch: no reading yet", 0, boot, MemoryPressureLevel::normal, std::nullopt, std::nullopt,
         std::nullopt},
        {"no boot time", 16, std::nullopt, MemoryPressureLevel::normal, std::nullopt, std::nullopt, std::nullopt},
        {"refused by the user", 16, boot, MemoryPressureLevel::normal, RestartError::refused, "normal",
         "Couldn't restart the computer. Restarting was not allowed."},
    };
    for (const auto& c : cases) {
        PreferenceDomain::standard()->removeAll();
        DelegateHarness harness;
        harness.restart->answer = c.answer;
        harness.model().maintenance().setPendingFontRestart(true);
        Snapshot snapshot;
        snapshot.totalGB = c.totalGB;
        snapshot.freeGB = 2.5;
        snapshot.swapUsedGB = 1.25;
        snapshot.pressureLevel = MemoryPressureLevel::warn;
        harness.model().memory().setSnapshot(snapshot);
        harness.model().memory().setKernelPressure(c.kernel);
        VitalsSnapshot vitals;
        vitals.bootTime = c.bootTime;
        harness.model().vitals().setNow(vitals);

        harness.delegate->restartMac();
        EXPECT_EQ(harness.restart->requests, 1) << c.what;
        EXPECT_FALSE(harness.model().maintenance().pendingFontRestart()) << c.what;
        auto stored = PreferenceDomain::standard()->object(RestartReadings::kKey);
        if (!c.pressure) {
            EXPECT_FALSE(stored) << c.what;
        } else {
            ASSERT_TRUE(stored && stored->asData()) << c.what;
            auto json = nlohmann::json::parse(std::string(stored->asData()->begin(), stored->asData()->end()));
            EXPECT_EQ(json.size(), 5u) << c.what;
            EXPECT_EQ(json["freeGB"], 2.5) << c.what;
            EXPECT_EQ(json["swapGB"], 1.25) << c.what;
            EXPECT_EQ(json["pressure"], *c.pressure) << c.what;
            EXPECT_NEAR(json["bootTime"].get<double>(), secondsSinceReferenceDate(boot), 1e-3) << c.what;
        }
        const auto toast = harness.model().toast();
        EXPECT_EQ(toast ? std::optional(toast->text) : std::nullopt, c.toast) << c.what;
    }
}

// MARK: - The desktop entry's actions

TEST_F(DesktopTest, TheDesktopEntrysActionsReachTheRunningCopyAsTwoMoreExactRoutes) {
    struct Case {
        const char* address;
        std::optional<AppRoute> route;
    };
    const std::vector<Case> cases{
        {"vantry://free-memory", AppRoute::freeMemory}, {"vantry://scan-disk", AppRoute::scanDisk},
        {"vantry://dashboard", AppRoute::dashboard},    {"vantry://buildaware", AppRoute::buildAware},
        {"vantry://Free-Memory", std::nullopt},         {"vantry://scan-disk/", std::nullopt},
        {"vantry://free-memory?all", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppURL::routeFor(c.address), c.route) << c.address;
        if (c.route) {
            EXPECT_EQ(AppURL::address(*c.route), c.address);
        }
    }
    EXPECT_EQ(AppURL::handOffAddress({"vantry://scan-disk"}), "vantry://scan-disk");

    DelegateHarness harness;
    harness.attachWindows();
    harness.launch();
    harness.callLog.clear();
    harness.application.log.clear();
    harness.delegate->handleURL("vantry://scan-disk");
    EXPECT_EQ(harness.model().desktopSection(), DesktopSection::disk);
    EXPECT_EQ(harness.application.count("window dashboard"), 1u);
    ASSERT_FALSE(harness.callLog.empty());
    EXPECT_EQ(harness.callLog.back(), "disk.scanCategories");
}

TEST_F(DesktopTest, FreeMemoryFromTheDesktopEntryFreesOnlyWhatAFreshReadingOffers) {
    struct Case {
        const char* what;
        double safeGB;
        std::vector<int> pids;
        bool frees;
    };
    const std::vector<Case> cases{
        {"1.6 GB in two processes", 1.6, {10, 11}, true},
        {"too little", 0.05, {10}, false},
        {"no safe process", 3, {}, false},
    };
    for (const auto& c : cases) {
        DelegateHarness harness;
        harness.attachWindows();
        harness.launch();
        harness.callLog.clear();
        harness.application.log.clear();
        // The full re-read publishes the reading the action judges.
        harness.calls->onRefreshMemory = [&](bool force) {
            if (!force) return;
            Snapshot reading;
            reading.totalGB = 16;
            reading.safeReclaimGB = c.safeGB;
            reading.safeReclaimPids = c.pids;
            reading.timestamp = std::chrono::system_clock::now();
            harness.model().memory().setSnapshot(reading);
        };
        harness.delegate->handleURL("vantry://free-memory");
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.application.count("window dashboard") == 1; }, 5'000))
            << c.what;
        EXPECT_EQ(harness.callLog.front(), "memory.refresh(force)") << c.what;
        EXPECT_EQ(harness.calls->count("memory.freeUpMemory"), c.frees ? 1u : 0u) << c.what;
    }
}

// MARK: - Global shortcuts and Keep Awake

class PressableBackend final : public GlobalShortcutBackend {
public:
    void bind(const std::vector<GlobalShortcutBinding>&, std::function<void(Refusals)> done) override { done({}); }
    void press(const QString& id) { emit activated(id); }
};

TEST_F(DesktopTest, TheLaunchRegistersTheTwoShortcutsAndTheirHandlersActThroughTheDelegate) {
    {
        DelegateHarness absent;  // no portal, no X11
        absent.launch();
        ASSERT_NE(absent.delegate->globalShortcuts(), nullptr);
        EXPECT_EQ(absent.delegate->globalShortcuts()->status("openVantry").state,
                  GlobalShortcutRegistrar::State::absent);
        EXPECT_EQ(absent.delegate->globalShortcuts()->status("toggleAwake").detail,
                  GlobalShortcutRegistrar::kAbsentReason);
    }
    PressableBackend* backend = nullptr;
    GlobalShortcutRegistrar::Backends backends;
    backends.x11 = [&backend] {
        auto made = std::make_unique<PressableBackend>();
        backend = made.get();
        return made;
    };
    DelegateHarness harness(false, false, {}, nullptr, backends);
    harness.attachWindows();
    harness.launch();
    ASSERT_NE(backend, nullptr);
    harness.application.log.clear();

    backend->press("openVantry");
    EXPECT_EQ(harness.application.count("window dashboard"), 1u);
    // Keep Awake goes through the quick tools service: one press on, the next off.
    backend->press("toggleAwake");
    EXPECT_TRUE(harness.model().quickTools().awakeEnabled());
    ASSERT_EQ(harness.awakeLauncher->launches.size(), 1u);
    backend->press("toggleAwake");
    EXPECT_FALSE(harness.model().quickTools().awakeEnabled());
    EXPECT_TRUE(*harness.awakeLauncher->launches[0].ended);
    EXPECT_EQ(harness.application.count("window dashboard"), 1u);
}

// MARK: - Relaunch and Menu Bar Only

TEST_F(DesktopTest, ARelaunchQuitsOnlyOnceTheNewCopyHasStarted) {
    struct Case {
        bool starts;
        int quits;
        std::optional<std::string> toast;
    };
    for (const Case& c : {Case{true, 1, std::nullopt},
                         Case{false, 0, "Couldn't reopen Vantry \u2014 quit and open it again."}}) {
        std::vector<std::string> started;
        DelegateHarness harness;
        harness.launch();
        harness.delegate.reset();
        VantryAppDelegateParts parts;
        parts.application = &harness.application;
        parts.serviceCalls = [&harness](VantryAppDelegate&) {
            auto recorder = std::make_unique<test::RecordingServiceCalls>(harness.callLog);
            harness.calls = recorder.get();
            return recorder;
        };
        parts.timers = harness.timers;
        parts.notifications = harness.notifications;
        parts.loginItem = harness.loginItem;
        parts.panes = &test::panelessDesktop();
        parts.shortcutBackends = GlobalShortcutRegistrar::Backends{};
        // The harness's runner and launcher: no tool of this machine (pactl) is run.
        parts.commands = harness.commands;
        parts.awakeLauncher = harness.awakeLauncher;
        parts.launch = [&started, c](const std::string& executable, const std::vector<std::string>& arguments) {
            started = arguments;
            started.insert(started.begin(), executable);
            return c.starts;
        };
        harness.delegate = std::make_unique<VantryAppDelegate>(std::move(parts));
        harness.launch();
        // Through the permissions service, as the Privacy tab and the language change ask.
        harness.delegate->permissions().relaunch();
        ASSERT_EQ(started.size(), 4u);
        EXPECT_EQ(started[0], started[1]);  // the program, then its own name
        EXPECT_EQ(started[2], "--after-pid");
        EXPECT_EQ(started[3], std::to_string(::getpid()));
        EXPECT_EQ(harness.application.quits, c.quits);
        const auto toast = harness.model().toast();
        EXPECT_EQ(toast ? std::optional(toast->text) : std::nullopt, c.toast);
    }
    // The new copy finds the one it replaces in its arguments.
    using Args = std::vector<std::string>;
    EXPECT_EQ(VantryApp::relaunchedAfter(Args{"--after-pid", "4242"}), pid_t(4242));
    EXPECT_EQ(VantryApp::relaunchedAfter(Args{"vantry://dashboard", "--after-pid", "17"}), pid_t(17));
    for (const Args& args : {Args{"--after-pid"}, Args{"--after-pid", "12x"}, Args{"--after-pid", "-3"},
                             Args{"--after-pid", "99999999999"}, Args{}}) {
        EXPECT_EQ(VantryApp::relaunchedAfter(args), std::nullopt);
    }
}

TEST_F(DesktopTest, MenuBarOnlyDropsOrTakesTheDockPresenceAtOnce) {
    DelegateHarness harness;
    harness.launch();
    harness.application.log.clear();
    harness.model().toggleMenuBarOnly();
    EXPECT_EQ(harness.application.log, std::vector<std::string>{"policy.accessory"});
    harness.model().toggleMenuBarOnly();
    EXPECT_EQ(harness.application.log, (std::vector<std::string>{"policy.accessory", "policy.regular", "activate"}));
    EXPECT_FALSE(AppDefaults::boolValue("vantry.menuBarOnly", true));
}

}  // namespace
}  // namespace desktopIntegrationTest
}  // namespace vantry
