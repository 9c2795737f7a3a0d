/*
 * Drives the app delegate through sleep, wake, activation, stall recovery, kernel memory pressure,
 * helper interruptions and preference changes. Service calls made by the delegate are read from
 * the harness's call log, so a test can check their order as well as their presence, while visible
 * effects are read from the model. Rescues sit in the AppDefaults store between being recorded and
 * the next activation, which turns them into one toast and zeroes them. Tests that count calls or
 * signals clear the log, or attach the spy, just before the step they measure.
 */
#include "DelegateHarness.h"

#include "model/AppDefaults.h"
#include "model/services/MemoryState.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewState.h"
#include "monitoring/services/MemoryService.h"
#include "processes/services/ProcessService.h"
#include "processes/services/ProcessState.h"

#include <QSignalSpy>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

namespace vantry {
namespace delegateWakeTest {
namespace {

using test::DelegateTest;
using test::DelegateHarness;

// MARK: - Sleep, wake, activation, defaults

TEST_F(DelegateTest, SleepResumesPausedProcessesOnlyWhenSomeArePaused) {
    DelegateHarness harness;
    harness.delegate->systemWillSleep();
    EXPECT_EQ(harness.calls->log, (std::vector<std::string>{"memory.saveTrend", "networkHistory.flush"}));

    // The log is compared as a whole, so the first sleep's entries have to go before the second
    // one.
    harness.calls->log.clear();
    harness.model().process().setSuspendedPids({11, 12, 13});
    harness.delegate->systemWillSleep();
    // Saving comes first whether or not anything is paused; the overlay is synced only after the
    // processes are resumed.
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
    // The first row meets both conditions, a forced mode and an enabled helper. Each other row
    // takes one of them away, so neither is enough alone.
    for (const auto& c : {Case{FanMode::cool, FanDaemonState::enabled, true},
                          Case{FanMode::cool, FanDaemonState::requiresApproval, false},
                          Case{FanMode::automatic, FanDaemonState::enabled, false}}) {
        DelegateHarness harness;
        harness.model().power().setFanMode(c.mode);
        harness.model().power().setFanDaemonState(c.helper);
        QSignalSpy asked(&harness.model().overview(), &OverviewState::awakeAsked);
        harness.delegate->systemDidWake();
        // The entry carries the mode's integer value, so reapplying a different mode would not
        // match.
        EXPECT_EQ(harness.calls->contains("fans.applyMode(" + std::to_string(int(c.mode)) + ")"), c.reapplied);
        // The sleep just ended reaches the awake hours.
        EXPECT_EQ(asked.size(), 1);
        // The energy refresh closes the wake sequence in every row, with or without a fan call
        // before it.
        EXPECT_EQ(harness.calls->log.back(), "energy.refresh");
    }
}

TEST_F(DelegateTest, ActivationShowsTheRescuesMadeWhileAway) {
    DelegateHarness harness;
    // Pending rescues add up: 2 and 1 processes give the 3 in the toast.
    harness.delegate->recordRescue({501, 502}, 1.2);
    harness.delegate->recordRescue({503}, 0.3);
    harness.delegate->appDidBecomeActive();
    // The permissions are read again and settled, and the switches read back, on every activation.
    EXPECT_EQ(harness.calls->log,
              (std::vector<std::string>{"permissions.refreshAllThenSettle", "quickTools.refreshSwitchStates"}));
    ASSERT_TRUE(harness.model().toast());
    // Searching backwards from position 0 makes this a prefix test, which leaves the reclaimed
    // amount open.
    EXPECT_EQ(harness.model().toast()->text.rfind("While you were away: Vantry stopped 3 runaway processes \u00b7 reclaimed ", 0),
              0u);
    EXPECT_EQ(AppDefaults::store().object("vantry.pendingRescue.count")->integerReading(), 0);
    // A marker toast: if it is still there after the next activation, no rescue notice was shown
    // again.
    harness.model().showToast("other", ToastStyle::info);
    harness.delegate->appDidBecomeActive();  // nothing pending any more
    EXPECT_EQ(harness.model().toast()->text, "other");
    EXPECT_FALSE(harness.calls->contains("fans.refreshHelperState"));
    harness.model().power().setFanDaemonState(FanDaemonState::requiresApproval);
    harness.delegate->appDidBecomeActive();
    EXPECT_TRUE(harness.calls->contains("fans.refreshHelperState"));
}

// The stall toast names whole seconds, cut toward zero (never rounded up).
TEST_F(DelegateTest, TheStallToastNamesTheWholeSecondsOfTheStall) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 37.9 and 59.999 would become 38 and 60 if rounded; 30.0 shows that an exact value loses
    // nothing.
    for (const auto& c : {Case{37.9, "Vantry recovered from a 37s stall"}, Case{30.0, "Vantry recovered from a 30s stall"},
                          Case{59.999, "Vantry recovered from a 59s stall"}}) {
        DelegateHarness harness;
        harness.delegate->announceStallRecovery(c.seconds);
        ASSERT_TRUE(harness.model().toast()) << c.seconds;
        EXPECT_EQ(harness.model().toast()->text, c.text);
        EXPECT_EQ(harness.model().toast()->icon, "bolt.heart");
    }
}

// A rescue is written to the audit log at once; the notice waits for the
// next activation (in whole gigabytes) and drops the reclaimed part below a
// tenth of a gigabyte.
TEST_F(DelegateTest, ARescueIsAuditedAndASmallOneIsToldWithoutTheAmount) {
    DelegateHarness harness;
    harness.delegate->recordRescue({501, 502}, 1.2);
    // The file is read before any activation, so the line can only come from recording the rescue.
    std::ifstream audit(harness.folder / "audit.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(audit, line));
    EXPECT_NE(line.find("\"action\":\"watchdog-rescue\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"label\":\"2 "), std::string::npos) << line;

    harness.delegate->appDidBecomeActive();
    ASSERT_TRUE(harness.model().toast());
    EXPECT_EQ(harness.model().toast()->text,
              "While you were away: Vantry stopped 2 runaway processes \u00b7 reclaimed 1.2 GB");

    // 0.05 is under the 0.1 limit, so the amount is left out. A count of 1 rather than 3 also
    // shows that the first notice used up its rescues.
    harness.delegate->recordRescue({503}, 0.05);
    harness.model().showToast("other", ToastStyle::info);
    harness.delegate->appDidBecomeActive();
    ASSERT_TRUE(harness.model().toast());
    EXPECT_EQ(harness.model().toast()->text, "While you were away: Vantry stopped 1 runaway process");
    // The stored amount is cleared even when the toast did not mention it.
    EXPECT_DOUBLE_EQ(*AppDefaults::store().object("vantry.pendingRescue.gb")->doubleReading(), 0.0);
}

TEST_F(DelegateTest, KernelPressureNeverLeavesHealthBetterThanTheLevel) {
    DelegateHarness harness;
    // With 12 of 16 GB free the reading itself looks healthy, so only the critical level can turn
    // it to clogged.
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
    // The extra wait gives a second reconcile time to show up; counting at once could miss it.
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
    // Developer ends up both as the current section and inside the history, so pruning has to
    // handle both places.
    model.navigate(DesktopSection::developer);
    model.navigate(DesktopSection::clean);
    model.navigate(DesktopSection::developer);

    QSignalSpy navigation(&model, &VantryModel::navigationChanged);
    // An unrelated key still triggers the handler, which must leave navigation alone while the
    // flags stay equal.
    standard->set("Other.key", 1);
    harness.delegate->defaultsDidChange();  // the flags did not change
    EXPECT_EQ(navigation.count(), 0);

    standard->set("Feature.developer", false);
    harness.delegate->defaultsDidChange();
    // The current section falls back to the dashboard, and the developer entry drops out from
    // between dashboard and clean, whose order is kept.
    EXPECT_EQ(model.desktopSection(), DesktopSection::dashboard);
    EXPECT_EQ(model.backStack(), (std::vector<DesktopSection>{DesktopSection::dashboard, DesktopSection::clean}));
    standard->remove("Feature.developer");
    standard->remove("Other.key");
}

}  // namespace
}  // namespace delegateWakeTest
}  // namespace vantry
