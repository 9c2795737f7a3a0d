#include "DelegateHarness.h"

#include "apps/services/AppsState.h"
#include "disk/services/DiskState.h"
#include "model/AppDefaults.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>


namespace vantry {
namespace windowRoutingTest {
namespace {

using test::DelegateHarness;

struct RoutingTest : ::testing::Test {
    void SetUp() override {
        AppDefaults::store().removeAll();
        AppDefaults::store().set("vantry.onboarded", true);
        harness.launch();
        harness.callLog.clear();
        harness.application.log.clear();
    }

    void setMenuBarOnly(bool on) {
        auto values = harness.model().settings().values();
        values.menuBarOnly = on;
        harness.model().settings().setValues(values);
    }

    std::vector<Breadcrumb> crumbs() { return test::breadcrumbsOf(*harness.delegate); }

    DelegateHarness harness;
};

TEST_F(RoutingTest, TheMainWindowOpensDirectlyOnceTheWindowsCanOpen) {
    harness.attachWindows();
    harness.delegate->openWindow(VantryWindow::dashboard);
    EXPECT_EQ(harness.application.log, (std::vector<std::string>{"policy.regular", "window dashboard", "activate",
                                                                  "dashboard.forward"}));
    EXPECT_EQ(harness.callLog,
              (std::vector<std::string>{"memory.refresh", "monitoring.scanProcesses(userInitiated)", "devices.scan"}));
    auto trail = crumbs();
    ASSERT_FALSE(trail.empty());
    EXPECT_EQ(trail.back().kind, Breadcrumb::Kind::route);
    EXPECT_EQ(trail.back().subject, Breadcrumb::Subject::dashboard);
}

TEST_F(RoutingTest, MenuBarOnlyOpensTheWindowWithoutTheDockIcon) {
    setMenuBarOnly(true);
    harness.attachWindows();
    harness.delegate->openWindow(VantryWindow::dashboard);
    EXPECT_EQ(harness.application.count("policy.regular"), 0u);
    EXPECT_EQ(harness.application.count("window dashboard"), 1u);
}

TEST_F(RoutingTest, TheBuildAwareWindowOpensWithoutActivatingTheApp) {
    harness.attachWindows();
    harness.delegate->openWindow(VantryWindow::buildAware);
    EXPECT_EQ(harness.application.log, std::vector<std::string>{"window buildAware"});
    EXPECT_TRUE(harness.callLog.empty());
    EXPECT_EQ(crumbs().back().subject, Breadcrumb::Subject::developer);
}

TEST_F(RoutingTest, ARequestBeforeTheWindowsCanOpenWaitsAndTheLastOneWins) {
    harness.delegate->openWindow(VantryWindow::dashboard);
    EXPECT_EQ(harness.delegate->pendingWindowOpen(), VantryWindow::dashboard);
    EXPECT_EQ(harness.application.log, (std::vector<std::string>{"policy.regular", "activate"}));
    harness.delegate->openWindow(VantryWindow::buildAware);
    EXPECT_EQ(harness.delegate->pendingWindowOpen(), VantryWindow::buildAware);
    harness.attachWindows();
    EXPECT_FALSE(harness.delegate->pendingWindowOpen());
    EXPECT_EQ(harness.application.count("window buildAware"), 1u);
    EXPECT_EQ(harness.application.count("window dashboard"), 0u);
}

TEST_F(RoutingTest, SettingsAndAutopilotOpenTheSettingsWindowAndAboutIsASheet) {
    harness.attachWindows();
    auto& model = harness.model();
    harness.delegate->openWindow(VantryWindow::autopilot);
    EXPECT_TRUE(model.showSettings());
    EXPECT_EQ(model.settingsTab(), SettingsTab::autopilot);
    QSignalSpy sheets(&model, &VantryModel::sheetsChanged);
    harness.delegate->openWindow(VantryWindow::settings);  // shown already: the tab moves, the window comes forward
    EXPECT_EQ(model.settingsTab(), SettingsTab::general);
    EXPECT_TRUE(model.showSettings());
    EXPECT_EQ(sheets.count(), 1);
    EXPECT_EQ(harness.application.count("window settings"), 2u);
    EXPECT_EQ(harness.application.count("window dashboard"), 0u);
    harness.delegate->openWindow(VantryWindow::about);
    EXPECT_TRUE(model.showAbout());
    EXPECT_EQ(harness.application.count("window dashboard"), 1u);
    auto trail = crumbs();
    ASSERT_GE(trail.size(), 2u);
    // "about" is recorded as the dashboard, then the dashboard it opens.
    EXPECT_EQ(trail[trail.size() - 2].subject, Breadcrumb::Subject::dashboard);
}

TEST_F(RoutingTest, DiskDestinationsSelectThePopoversDiskTabAndOpenNoWindow) {
    harness.attachWindows();
    auto& model = harness.model();
    model.setPhase(Phase::freed);
    for (auto window : {VantryWindow::devSpace, VantryWindow::explorer}) {
        harness.delegate->openWindow(window);
        EXPECT_EQ(model.tab(), PTab::disk);
        EXPECT_EQ(model.phase(), Phase::overview);
        EXPECT_EQ(crumbs().back().subject, Breadcrumb::Subject::disk);
    }
    EXPECT_TRUE(harness.application.log.empty());
    // The developer, config and leftovers surveys run while they have nothing yet.
    EXPECT_EQ(harness.callLog,
              (std::vector<std::string>{"disk.scanDeveloperTools", "disk.scanConfig", "disk.scanLeftovers",
                                        "disk.scanDeveloperTools", "disk.scanConfig", "disk.scanLeftovers"}));
    harness.callLog.clear();
    model.disk().setDotfiles({DotfileEntry{}});
    model.disk().setLeftoverScanned(true);
    harness.delegate->openWindow(VantryWindow::devSpace);
    EXPECT_EQ(harness.callLog, std::vector<std::string>{"disk.scanDeveloperTools"});
}

TEST_F(RoutingTest, TheMainWindowComingAndGoingKeepsTheVisibilityFlag) {
    auto& model = harness.model();
    harness.delegate->dashboardDidAppear();
    EXPECT_TRUE(model.dashboardVisible);
    EXPECT_EQ(harness.callLog, (std::vector<std::string>{"memory.refresh", "monitoring.scanProcesses(userInitiated)",
                                                         "apps.checkForUpdates"}));
    harness.delegate->dashboardDidDisappear();
    EXPECT_FALSE(model.dashboardVisible);
    EXPECT_EQ(harness.application.log.back(), "policy.regular");
    setMenuBarOnly(true);
    harness.delegate->dashboardDidAppear();
    harness.delegate->dashboardDidDisappear();
    EXPECT_EQ(harness.application.log.back(), "policy.accessory");
}

TEST_F(RoutingTest, InstalledAppsAreCheckedForUpdatesOnlyTheFirstTimeTheMainWindowShows) {
    struct Case {
        bool checking;
        bool autoChecked;
        bool checks;
    };
    for (const auto c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        auto& apps = harness.model().apps();
        apps.setUpdatesChecking(c.checking);
        apps.updatesAutoChecked = c.autoChecked;
        harness.callLog.clear();
        harness.delegate->dashboardDidAppear();
        harness.delegate->dashboardDidAppear();
        EXPECT_EQ(std::ranges::count(harness.callLog, "apps.checkForUpdates"), c.checks ? 1 : 0);
        EXPECT_EQ(apps.updatesAutoChecked, c.autoChecked || c.checks);
    }
}

TEST_F(RoutingTest, UncoveringTheMainWindowRefreshesOnce) {
    auto& model = harness.model();
    harness.delegate->windowOcclusionChanged(true);
    harness.delegate->windowOcclusionChanged(true);
    EXPECT_TRUE(model.dashboardVisible);
    EXPECT_EQ(harness.callLog, (std::vector<std::string>{"memory.refresh", "monitoring.vitalsTick",
                                                         "monitoring.scanProcesses(utility)", "devices.scan"}));
    harness.delegate->windowOcclusionChanged(false);
    EXPECT_FALSE(model.dashboardVisible);
    EXPECT_EQ(harness.callLog.size(), 4u);
}

TEST_F(RoutingTest, ThePopoverOpeningRecordsItAndRefreshes) {
    QSignalSpy awakeAsked(&harness.model().overview(), &OverviewState::awakeAsked);
    harness.delegate->popoverDidOpen();
    // Its board shows the awake hours: the power log is read again.
    EXPECT_EQ(awakeAsked.size(), 1);
    EXPECT_TRUE(harness.model().popoverVisible);
    EXPECT_EQ(crumbs().back().subject, Breadcrumb::Subject::menuBar);
    EXPECT_EQ(harness.callLog, (std::vector<std::string>{"memory.refresh", "permissions.refreshAllThenSettle",
                                                         "monitoring.scanProcesses(userInitiated)"}));
}

TEST_F(RoutingTest, ReopenBringsBackAMinimisedWindowOrOpensAClosedOne) {
    harness.attachWindows();
    struct Case {
        DashboardPresence presence;
        bool opens;
    };
    for (auto c : {Case{DashboardPresence::miniaturised, false}, Case{DashboardPresence::visible, false},
                   Case{DashboardPresence::hidden, true}, Case{DashboardPresence::none, true}}) {
        harness.application.log.clear();
        harness.application.presence = c.presence;
        EXPECT_FALSE(harness.delegate->applicationShouldHandleReopen());
        EXPECT_EQ(harness.application.count("window dashboard"), c.opens ? 1u : 0u);
        EXPECT_EQ(harness.application.count("dashboard.forward"), 1u);
    }
}

TEST_F(RoutingTest, OnlyTheTwoExactRoutesOpenWindows) {
    harness.attachWindows();
    harness.delegate->handleURL("vantry://buildaware");
    harness.delegate->handleURL("vantry://Dashboard");
    harness.delegate->handleURL("vantry://buildAware");
    harness.delegate->handleURL("vantry://dashboard/../settings");
    EXPECT_EQ(harness.application.log, std::vector<std::string>{"window buildAware"});
}

TEST(RoutingBeforeLaunchTest, NoBreadcrumbIsRecordedBeforeTheLaunchPassedItsChecks) {
    DelegateHarness harness;
    harness.attachWindows();
    harness.delegate->openWindow(VantryWindow::dashboard);
    EXPECT_EQ(harness.delegate->hangs().crumbs().written(), 0u);
}

}  // namespace
}  // namespace windowRoutingTest
}  // namespace vantry
