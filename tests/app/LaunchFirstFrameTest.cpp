#include "DelegateHarness.h"

#include "app/services/LaunchPhases.h"
#include "app/services/StatusItemControlling.h"
#include "model/AppDefaults.h"
#include "processes/services/ProcessState.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace launchFirstFrameTest {
namespace {

using test::DelegateHarness;

struct CountedStatusItem final : StatusItemControlling {
    explicit CountedStatusItem(int& panels) : panels_(panels) {}
    bool isAvailable() const override { return true; }
    bool isPopoverShown() const override { return false; }
    void togglePopover() override {}
    void closePopover() override {}
    void showPanel() override { ++panels_; }
    int& panels_;
};

// Whether this process still waits for its first frame: the launch's
// deferred work only waits while it does (a test run of the whole program
// in one process may have passed it already).
bool firstFrameAwaited() {
    LaunchPhases::shared().printAtFirstFrame();
    auto ranAtOnce = std::make_shared<bool>(false);
    LaunchPhases::shared().afterFirstFrame([ranAtOnce] { *ranAtOnce = true; });
    return !*ranAtOnce;
}

// The status item waits for the window's first frame when a window shows
// at launch; a menu bar only app makes it at once (without it no window
// would be left to show), and a panel asked for before the frame makes it
// then and shows.
TEST(LaunchFirstFrame, TheStatusItemComesAfterTheFirstFrameOrWhenItIsAskedFor) {
    test::ensureApp();
    if (!firstFrameAwaited()) GTEST_SKIP() << "this process has shown its first frame already";
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    const struct {
        const char* name;
        bool menuBarOnly;
        bool panelAsked;
        bool madeAtLaunch;
        int panelsShown;
    } cases[] = {
        {"menu bar only", true, false, true, 0},
        {"a window shows, the panel is asked for first", false, true, false, 1},
    };
    // A delegate whose status items are counted as made and as shown.
    const auto countedHarness = [](int& made, int& panels) {
        return std::make_unique<DelegateHarness>(false, false,
                                                 [&](VantryAppDelegate&) -> std::unique_ptr<StatusItemControlling> {
                                                     ++made;
                                                     return std::make_unique<CountedStatusItem>(panels);
                                                 });
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        AppDefaults::store().set("vantry.menuBarOnly", entry.menuBarOnly);
        int made = 0;
        int panels = 0;
        auto owned = countedHarness(made, panels);
        DelegateHarness& harness = *owned;
        harness.launch();
        EXPECT_EQ(made, entry.madeAtLaunch ? 1 : 0);
        if (entry.panelAsked) harness.delegate->handleRoute(AppRoute::panel);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(panels, entry.panelsShown);
        harness.delegate->willTerminate();
    }

    // A window shows: the item is made once the window is on screen.
    AppDefaults::store().set("vantry.menuBarOnly", false);
    int made = 0;
    int panels = 0;
    auto owned = countedHarness(made, panels);
    DelegateHarness& harness = *owned;
    harness.launch();
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(harness.delegate->statusItemController());
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return made == 1; }, 2000));
    EXPECT_TRUE(harness.delegate->statusItemController());
    harness.delegate->willTerminate();
    AppDefaults::store().removeAll();
}

const std::vector<std::string>& kLaunchWork = test::launchWorkAfterFirstFrame();

// What the main window's first showing reads for it, in order.
const std::vector<std::string> kDashboardReadings{
    "memory.refresh",
    "monitoring.scanProcesses(userInitiated)",
    "apps.checkForUpdates",
};

// The calls of that work (and of those readings) a delegate has made so
// far, in the order made.
std::vector<std::string> launchWorkIn(const std::vector<std::string>& log) {
    std::vector<std::string> made;
    std::copy_if(log.begin(), log.end(), std::back_inserter(made), [](const std::string& call) {
        return std::find(kLaunchWork.begin(), kLaunchWork.end(), call) != kLaunchWork.end() ||
               std::find(kDashboardReadings.begin(), kDashboardReadings.end(), call) != kDashboardReadings.end();
    });
    return made;
}

// A window at launch: the first scans, the jobs and the watches start once
// its first frame is on screen, in order, then what the main window's
// showing reads for it, and what that frame needs is made before it; a menu
// bar only launch starts them at once; a quit before the frame starts none
// of them after it.
TEST(LaunchFirstFrame, TheFirstScansJobsAndWatchesStartAfterTheFirstFrameInOrder) {
    test::ensureApp();
    if (!firstFrameAwaited()) GTEST_SKIP() << "this process has shown its first frame already";
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);

    AppDefaults::store().set("vantry.menuBarOnly", true);
    DelegateHarness trayOnly;
    trayOnly.launch();
    EXPECT_EQ(launchWorkIn(trayOnly.callLog), kLaunchWork);
    EXPECT_TRUE(trayOnly.delegate->scheduler().isRunning());
    trayOnly.delegate->willTerminate();

    AppDefaults::store().set("vantry.menuBarOnly", false);
    DelegateHarness quitEarly;
    quitEarly.launch();
    EXPECT_TRUE(quitEarly.delegate->launchWorkPending());
    quitEarly.delegate->willTerminate();

    DelegateHarness harness;
    harness.launch();
    // The main window shows (its first frame comes later).
    harness.delegate->dashboardDidAppear();
    ASSERT_TRUE(harness.delegate->didStartUp());
    EXPECT_TRUE(harness.delegate->launchWorkPending());
    EXPECT_TRUE(launchWorkIn(harness.callLog).empty());
    EXPECT_FALSE(harness.delegate->scheduler().isRunning());
    // The window's first frame reads the process history.
    EXPECT_TRUE(harness.model().process().history());

    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !harness.delegate->launchWorkPending(); }, 2000));
    std::vector<std::string> expected = kLaunchWork;
    expected.insert(expected.end(), kDashboardReadings.begin(), kDashboardReadings.end());
    EXPECT_EQ(launchWorkIn(harness.callLog), expected);
    EXPECT_TRUE(harness.delegate->scheduler().isRunning());
    EXPECT_TRUE(launchWorkIn(quitEarly.callLog).empty());
    EXPECT_FALSE(quitEarly.delegate->scheduler().isRunning());
    harness.delegate->willTerminate();
    AppDefaults::store().removeAll();
}

}  // namespace
}  // namespace launchFirstFrameTest
}  // namespace vantry
