#include "DelegateHarness.h"

#include "app/services/AppShellServicing.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "files/ScanScope.h"
#include "model/AppDefaults.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "processes/services/ProcessState.h"
#include "files/ScanScope.h"
#include "helper/SystemdHelperRegistration.h"
#include "app/services/PermissionCoordinator.h"
#include "app/services/PermissionsService.h"
#include "processes/services/ProcessService.h"
#include "app/services/PermissionsState.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace delegateLaunchTest {
namespace {

using test::DelegateTest;
using test::DelegateHarness;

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
    std::vector<std::string> expected{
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
    };
    expected.insert(expected.end(), test::launchWorkAfterFirstFrame().begin(), test::launchWorkAfterFirstFrame().end());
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

}  // namespace
}  // namespace delegateLaunchTest
}  // namespace vantry
