#include "clean/CleanScanProgressStep.h"

#include <gtest/gtest.h>

namespace vantry {
namespace cleanScanProgressStepTest {
namespace {

using enum CleanTarget;
using Event = CleanScanProgressStep::Event;

class CleanScanProgressStepTest : public ::testing::Test {
protected:
    CleanScanProgressStepTest() {
        look.beacon = std::make_shared<ScanBeacon>();
        look.targetByIndex = {{0, trash}, {1, appCaches}, {2, purgeableSpace}, {3, appLogs}};
        look.runnableTargets = {appCaches, purgeableSpace, appLogs};
        look.fleetSize = 4;
        look.completed = 1;  // trash is locked
        look.home = "/home/ann";
    }

    std::optional<CleanScanProgress> tick(double now, Event event = Event::heartbeat, CleanTarget target = trash,
                                          bool force = false) {
        return step.step(look, now, event, target, force, [this] { return headline; });
    }

    CleanScanProgressStep step;
    CleanScanProgressStep::Look look;
    std::int64_t headline = 0;
};

TEST(CleanProgressGateTest, FirstForcedThirtySecondAndSpacedTicksPublish) {
    CleanProgressGate gate;
    EXPECT_TRUE(gate.admit(0.0, false)) << "the first tick of a look";
    EXPECT_FALSE(gate.admit(0.05, false));
    EXPECT_TRUE(gate.admit(0.06, true)) << "the last detector's finish";
    for (int tick = 1; tick < 32; ++tick) EXPECT_FALSE(gate.admit(0.06, false)) << tick;
    EXPECT_TRUE(gate.admit(0.06, false)) << "the 32nd tick";
    EXPECT_FALSE(gate.admit(0.159, false));
    EXPECT_TRUE(gate.admit(0.161, false));
}

TEST_F(CleanScanProgressStepTest, WithoutOpenLanesTheEventTargetShowsAndNothingElse) {
    auto report = tick(1.0, Event::heartbeat, trash);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->currentTarget, trash);
    EXPECT_FALSE(report->currentFolder);
    EXPECT_FALSE(report->currentFile);
    EXPECT_FALSE(report->currentCrumbs);
    EXPECT_EQ(report->openTargets, 0);
    EXPECT_EQ(report->completedTargets, 1);
    EXPECT_EQ(report->totalTargets, 4);
    EXPECT_FALSE(report->secondsRemaining) << "nothing recorded, nothing estimated";
    EXPECT_DOUBLE_EQ(report->scanFraction, 0.25) << "the locked target counts as completed";
}

TEST_F(CleanScanProgressStepTest, ThePlaceWithAFolderWinsAndPurgeableBytesNeverCount) {
    look.beacon->open(2, 0.0);
    look.beacon->open(1, 0.0);
    look.beacon->note("/home/ann", std::nullopt, 4, 700, 1);
    look.beacon->add(0, 9'000'000, 2);
    headline = 50;
    auto report = tick(1.0, Event::started, appCaches);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->currentTarget, appCaches);
    EXPECT_EQ(report->currentFolder, "~");
    EXPECT_EQ(report->currentCrumbs, (ScanCrumbs{std::nullopt, "~"}));
    EXPECT_EQ(report->foundBytes, 750);
    EXPECT_EQ(report->filesSeen, 4);
    EXPECT_EQ(report->openTargets, 2);
}

TEST_F(CleanScanProgressStepTest, RemainingTimeFromRunningAndWaitingTargets) {
    look.recorded = ScanDurationEstimate({{appCaches, 40.0}, {purgeableSpace, 1.0}, {appLogs, 10.0}});
    look.nextPosition = 1;  // purgeableSpace and appLogs wait
    look.beacon->open(1, 0.0);
    look.startUptime = 0;
    auto report = tick(30.0);
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->secondsRemaining);
    // appCaches has 10 s left; the waiting 10 s and 1 s join it one after another.
    EXPECT_DOUBLE_EQ(*report->secondsRemaining, 21.0);
    EXPECT_NEAR(report->scanFraction, 30.0 / 51.0, 1e-9);
    EXPECT_LE(report->scanFraction, 0.97);

    look.recorded = ScanDurationEstimate({{appCaches, 400.0}, {purgeableSpace, 1.0}, {appLogs, 10.0}});  // it grows
    auto later = tick(31.0);
    ASSERT_TRUE(later);
    EXPECT_NEAR(later->scanFraction, 30.0 / 51.0, 1e-9) << "held at its floor";
}

TEST_F(CleanScanProgressStepTest, AFinishLessThanATenthAfterAnotherIsThinnedUnlessForced) {
    ASSERT_TRUE(tick(1.00, Event::finished, appCaches));
    EXPECT_FALSE(tick(1.05, Event::finished, appLogs));
    look.completed = 4;
    auto last = tick(1.06, Event::finished, purgeableSpace, true);
    ASSERT_TRUE(last);
    EXPECT_DOUBLE_EQ(last->scanFraction, 1.0);
}

}  // namespace
}  // namespace cleanScanProgressStepTest
}  // namespace vantry
