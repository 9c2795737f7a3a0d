#include "monitoring/services/FreeingState.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "model/AppDefaults.h"
#include "system/CalendarMath.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <unicode/calendar.h>

#include <gtest/gtest.h>

#include <unordered_set>

namespace vantry {
namespace monitoringStatesTest {
namespace {

using namespace std::chrono_literals;

Snapshot reading(Date at, double totalGB, double swapUsedGB) {
    Snapshot snapshot;
    snapshot.timestamp = at;
    snapshot.totalGB = totalGB;
    snapshot.swapUsedGB = swapUsedGB;
    return snapshot;
}

TEST(MemoryStateTest, ApplySmoothsTheSwapGrowthRate) {
    test::ensureApp();
    MemoryState memory;
    QSignalSpy snapshots(&memory, &MemoryState::snapshotChanged);
    Date start = std::chrono::system_clock::now();

    // The first reading after launch (old total 0) leaves the rate alone.
    memory.apply(reading(start, 16, 1.0));
    EXPECT_EQ(memory.swapRateMBs(), 0);
    EXPECT_EQ(snapshots.count(), 1);

    // 0.5 GB more swap over 10 s: rate 50 MB/s, halved with the old 0.
    memory.apply(reading(start + 10s, 16, 1.5));
    EXPECT_DOUBLE_EQ(memory.swapRateMBs(), 25.0);

    // Readings less than a second apart leave it unchanged.
    memory.apply(reading(start + 10s + 500ms, 16, 3.0));
    EXPECT_DOUBLE_EQ(memory.swapRateMBs(), 25.0);

    // Shrinking swap counts as rate 0 and halves the average.
    memory.apply(reading(start + 20s, 16, 1.0));
    EXPECT_DOUBLE_EQ(memory.swapRateMBs(), 12.5);
    EXPECT_EQ(snapshots.count(), 4);  // every apply notifies
    EXPECT_EQ(memory.snapshot().swapUsedGB, 1.0);
}

TEST(MemoryStateTest, StartsEmptyAndNotifiesOnlyRealChanges) {
    test::ensureApp();
    MemoryState memory;
    EXPECT_EQ(memory.snapshot().pressureLevel, MemoryPressureLevel::unknown);
    EXPECT_EQ(memory.snapshot().health, Health::flowing);
    EXPECT_EQ(memory.kernelPressure(), MemoryPressureLevel::unknown);

    QSignalSpy pressure(&memory, &MemoryState::kernelPressureChanged);
    memory.setKernelPressure(MemoryPressureLevel::unknown);
    memory.setKernelPressure(MemoryPressureLevel::warn);
    memory.setKernelPressure(MemoryPressureLevel::warn);
    EXPECT_EQ(pressure.count(), 1);

    QSignalSpy predictions(&memory, &MemoryState::predictionChanged);
    memory.setPrediction(Prediction{12, 0.5});
    memory.setPrediction(Prediction{12, 0.5});
    EXPECT_EQ(predictions.count(), 1);

    // Apps have no value equality: every write notifies.
    QSignalSpy apps(&memory, &MemoryState::appsChanged);
    memory.setApps({});
    memory.setApps({});
    EXPECT_EQ(apps.count(), 2);

    QSignalSpy confirm(&memory, &MemoryState::confirmChanged);
    memory.setConfirmSelection({1});  // no plan: nothing to edit
    EXPECT_EQ(confirm.count(), 0);
    MemoryPlan plan;
    plan.items = {MemoryPlanItem{1, "a"}, MemoryPlanItem{2, "b"}};
    memory.setConfirm(plan);
    memory.setConfirmSelection({2});
    EXPECT_EQ(memory.confirm()->selected, std::set<int>{2});
    EXPECT_EQ(confirm.count(), 2);
}

TEST(ProcessStateTest, UnchangedWritesOfEquatableFieldsNotifyNobody) {
    test::ensureApp();
    ProcessState process;
    QSignalSpy suspended(&process, &ProcessState::suspendedPidsChanged);
    QSignalSpy activation(&process, &ProcessState::activationChanged);
    QSignalSpy rankings(&process, &ProcessState::rankingsChanged);
    QSignalSpy view(&process, &ProcessState::viewStateChanged);

    process.setSuspendedPids({});
    process.insertSuspended({42, 43});
    process.insertSuspended({42});
    process.removeSuspended({7});
    EXPECT_EQ(suspended.count(), 1);
    process.removeSuspended({42});
    EXPECT_EQ(process.suspendedPids(), std::set<std::int32_t>{43});
    EXPECT_EQ(suspended.count(), 2);

    process.setActivation({});
    AppActivationLog log;
    log.frontmost = "/Applications/Foo.app";
    process.setActivation(log);
    process.setActivation(log);
    EXPECT_EQ(activation.count(), 1);

    // Rankings have no value equality: every write notifies.
    process.setRankings({});
    process.setRankings({});
    EXPECT_EQ(rankings.count(), 2);

    EXPECT_EQ(process.procView(), ProcView::processes);
    process.setProcView(ProcView::processes);
    process.setProcView(ProcView::apps);
    process.setDetailPid(12);
    process.setDetailPid(12);
    EXPECT_EQ(view.count(), 2);
}

TEST(ProcessStateTest, ASharedScanStaysAsItWasWhenTheNextOneArrives) {
    test::ensureApp();
    ProcessState process;
    EXPECT_EQ(process.sharedSnapshot(), nullptr);
    TrackedProcess first;
    first.pid = 10;
    process.setSnapshot(ProcessSnapshot(Date{}, {first}));
    const auto held = process.sharedSnapshot();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held.get(), &*process.snapshot()) << "shared, not copied";

    TrackedProcess second;
    second.pid = 20;
    process.setSnapshot(ProcessSnapshot(Date{}, {second}));
    ASSERT_EQ(held->processes().size(), 1u);
    EXPECT_EQ(held->processes()[0].pid, 10) << "the holder still reads the scan it took";
    EXPECT_EQ(process.snapshot()->processes()[0].pid, 20);
    process.setSnapshot(std::nullopt);
    EXPECT_EQ(process.sharedSnapshot(), nullptr);
    EXPECT_FALSE(process.snapshot().has_value());
}

TEST(ProcessStateTest, RankedAppsDifferingOnlyInTheSignOfZeroAreEqual) {
    RankedApp positive{"/Applications/Foo.app", "Foo", 10, {10, 11}, 0.0, 1.0, 1.0, 0.0, true, 0};
    RankedApp negative = positive;
    negative.cpuPct = -0.0;
    negative.value = -0.0;
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(std::hash<RankedApp>()(positive), std::hash<RankedApp>()(negative));
    RankedApp other = positive;
    other.pids = {10};
    EXPECT_NE(positive, other);
    std::unordered_set<RankedApp> set{positive, negative, other};
    EXPECT_EQ(set.size(), 2u);
}

TEST(FreeingStateTest, StartsEmptyAndNotifiesOnChange) {
    test::ensureApp();
    FreeingState freeing;
    EXPECT_EQ(freeing.progress(), 0);
    EXPECT_TRUE(freeing.sub().isEmpty());
    EXPECT_FALSE(freeing.freedHold());
    QSignalSpy progress(&freeing, &FreeingState::progressChanged);
    QSignalSpy result(&freeing, &FreeingState::resultChanged);
    freeing.setProgress(0);
    freeing.setProgress(0.5);
    freeing.setSub(QStringLiteral("Closing idle servers"));
    freeing.setFreedMeasuredGB(1.5);
    freeing.setFreedMeasuredGB(1.5);
    EXPECT_EQ(progress.count(), 2);
    EXPECT_EQ(result.count(), 1);
}

TEST(VitalsStateTest, TheBestHealthOfTheDayRollsOverAtMidnight) {
    test::ensureApp();
    VitalsState vitals;
    EXPECT_EQ(vitals.bestHealthDate(), distantPast());
    EXPECT_FALSE(vitals.now().battery);
    QSignalSpy best(&vitals, &VitalsState::bestHealthChanged);

    // Midday, so a minute on from the same time tomorrow is still tomorrow.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    ASSERT_TRUE(U_SUCCESS(status) && calendar);
    const Date today = *startOfDay(std::chrono::system_clock::now(), *calendar) + std::chrono::hours(12);
    vitals.noteHealth(70, today);
    vitals.noteHealth(60, today);
    EXPECT_EQ(vitals.bestHealthToday(), 70);
    EXPECT_EQ(vitals.bestHealthDate(), today);
    EXPECT_EQ(AppDefaults::store().object("vantry.bestHealth.today")->integerReading(), 70);
    EXPECT_EQ(AppDefaults::bestHealthDate(), today);
    auto notified = best.count();
    vitals.noteHealth(70, today);  // equal: nothing changes
    EXPECT_EQ(best.count(), notified);

    // The first score of the next day starts from 0; a 0 stores only the date.
    Date tomorrow = today + std::chrono::hours(24);
    vitals.noteHealth(0, tomorrow);
    EXPECT_EQ(vitals.bestHealthToday(), 0);
    EXPECT_EQ(vitals.bestHealthDate(), tomorrow);
    EXPECT_EQ(AppDefaults::store().object("vantry.bestHealth.today")->integerReading(), 70);
    vitals.noteHealth(55, tomorrow + std::chrono::minutes(1));
    EXPECT_EQ(vitals.bestHealthToday(), 55);
    EXPECT_EQ(vitals.bestHealthDate(), tomorrow);
}

// The day is the local calendar's, not 24 hours from the first score.
TEST(VitalsStateTest, TheBestHealthDayIsTheLocalCalendarDay) {
    test::ensureApp();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    ASSERT_TRUE(U_SUCCESS(status) && calendar);
    const Date midnight = *startOfDay(std::chrono::system_clock::now(), *calendar);
    const Date nextMidnight = *startOfDay(*addingToDate(midnight, UCAL_DATE, 1, *calendar), *calendar);
    using std::chrono::minutes;
    struct Case {
        const char* name;
        Date first, second;
        bool sameDay;
    };
    const Case cases[] = {
        {"morning, then evening", midnight + minutes(60), nextMidnight - minutes(60), true},
        {"a minute each side of midnight", nextMidnight - minutes(1), nextMidnight + minutes(1), false},
        {"the clock set back a day", midnight + minutes(60), midnight - minutes(1), false},
        {"the first and last minute", midnight, nextMidnight - minutes(1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VitalsState vitals;
        vitals.noteHealth(80, c.first);
        vitals.noteHealth(40, c.second);
        EXPECT_EQ(vitals.bestHealthToday(), c.sameDay ? 80 : 40);
        EXPECT_EQ(vitals.bestHealthDate(), c.sameDay ? c.first : c.second);
    }
}

TEST(VitalsStateTest, RecordingHistoryAppendsInPlaceAndNotifies) {
    test::ensureApp();
    VitalsState vitals;
    QSignalSpy history(&vitals, &VitalsState::historyChanged);
    const auto sample = VitalsSnapshot::empty();
    const int samples = static_cast<int>(VitalsHistory::kCapacity) + 2;
    for (int score = 1; score <= samples; ++score) vitals.recordHistory(sample, score);
    EXPECT_EQ(history.count(), samples);
    ASSERT_EQ(vitals.history().health.size(), VitalsHistory::kCapacity);
    EXPECT_EQ(vitals.history().health.front(), 3);
    EXPECT_EQ(vitals.history().health.back(), samples);
}

TEST(VitalsStateTest, AnUnchangedSampleNotifiesNobody) {
    test::ensureApp();
    VitalsState vitals;
    QSignalSpy now(&vitals, &VitalsState::nowChanged);
    QSignalSpy history(&vitals, &VitalsState::historyChanged);
    auto sample = VitalsSnapshot::empty();
    vitals.setNow(sample);
    vitals.setNow(sample);
    vitals.setNow(sample);
    EXPECT_EQ(now.count(), 1);
    vitals.setHistory({});
    vitals.setHistory({});
    EXPECT_EQ(history.count(), 2);
}

}  // namespace
}  // namespace monitoringStatesTest
}  // namespace vantry
