/*
 * Calls the coordinator's vitals, overview and slow ticks directly and checks what reaches the
 * states and sinks. The vitals tests use the fixture's make(); the others fill their own parts
 * with a FakeOverview, which records what is written to it, and with scripted sources. A tick can
 * return before its readings are in, so the tests wait for the matching signal before they look.
 * Sinks, sources and captured locals are declared ahead of the coordinator, so that they outlive
 * it. The later tests follow an updates reading through listing, sizing and end, and the pace at
 * which package changes start new ones.
 */
#include "CoordinatorFixture.h"

#include "ProcessFixtures.h"
#include "app/services/PackageReactionsSettle.h"
#include "monitoring/HealthScore.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "support/FakeCommandRunner.h"
#include "system/StorageHistory.h"
#include "system/services/VitalsState.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantry {
namespace coordinatorOverviewTest {
namespace {

using namespace coordinatortest;

TEST_F(CoordinatorFixture, VitalsEveryFifthTickWhileHiddenAndDiskReadingApplied) {
    auto coordinator = make();
    // popover and window are both false at the start, so these four ticks take no sample and the
    // fifth, inside runAndWait, does.
    for (int i = 1; i <= 4; ++i) coordinator->vitalsTick();
    EXPECT_EQ(vitals->samples, 0);
    runAndWait(*coordinator, &MonitoringCoordinator::vitalsPublished, [&] { coordinator->vitalsTick(); });
    EXPECT_EQ(published.size(), 1u);
    // With the window visible the very next tick samples; it is the sixth, which the count of five
    // would have skipped.
    window = true;
    runAndWait(*coordinator, &MonitoringCoordinator::vitalsPublished, [&] { coordinator->vitalsTick(); });
    EXPECT_EQ(published.size(), 2u);

    // The fake's figure has to arrive in the shared state too, not just in the afterVitalsSample
    // hook that fills the published list.
    EXPECT_EQ(vitalsState.now().cpuPct, std::optional<double>(12));

    // Made only now, so the changes caused by the two samples above are not counted.
    QSignalSpy nowChanged(&vitalsState, &VitalsState::nowChanged);
    // A volume with a total of 0 is no reading: the state must not signal a change.
    // diskReadingApplied is still sent, and the wait depends on that.
    vitals->disk = {0, 0};
    runAndWait(*coordinator, &MonitoringCoordinator::diskReadingApplied, [&] { coordinator->refreshDiskReading(); });
    EXPECT_EQ(nowChanged.count(), 0);
    // 25 GB kept for root: neither used nor free to the user.
    vitals->disk = {300, 500, 175};
    runAndWait(*coordinator, &MonitoringCoordinator::diskReadingApplied, [&] { coordinator->refreshDiskReading(); });
    EXPECT_EQ(nowChanged.count(), 1);
    EXPECT_DOUBLE_EQ(vitalsState.now().diskTotalGB, 500);
    EXPECT_DOUBLE_EQ(vitalsState.now().diskFreeGB, 175);
    // The share is of what the user can reach: 300 used and 175 free make 475, about 63.2 %, where
    // 300 of the full 500 would give 60 %.
    EXPECT_DOUBLE_EQ(vitalsState.now().diskUsedPct, 300.0 / 475.0 * 100);
    // A disk reading is merged into the current vitals, so the CPU figure sampled earlier must
    // survive it.
    EXPECT_EQ(vitalsState.now().cpuPct, std::optional<double>(12));
}

// Keeps the last value of some readings and a list or a count of others, where a test needs to see
// how often they were written. awakeAt and smart are also handed back to the coordinator, so what
// it writes in one pass can decide what it asks for in the next.
struct FakeOverview final : OverviewReadingsSink {
    std::optional<Date> awakeAt;
    std::optional<bool> smart;
    // The outer optional tells whether setBackup() was called, the inner one whether there was a
    // reading. A call without a reading gives an outer value holding an empty inner one, which
    // differs from no call.
    std::optional<std::optional<BackupStatus>> backup;
    std::optional<Date> readAt;
    std::optional<std::int64_t> capacity;
    std::vector<std::optional<WiFiReading>> wifi;
    int awakeReads = 0;
    int smartWrites = 0;
    std::optional<MacModelName> model;
    std::optional<std::vector<SleepAssertions::Holder>> holders;
    std::vector<OverviewBaselines::Table> baselines;
    std::vector<std::pair<std::optional<SoftwareUpdateReading>, Date>> updates;
    std::optional<Date> awakeReadAt() const override { return awakeAt; }
    std::optional<bool> hasNVMeSMART() const override { return smart; }
    // Tells an unanswered reading from one not made yet, as both leave holders empty.
    int holderReadings = 0;
    void setSleepHolders(std::optional<std::vector<SleepAssertions::Holder>> h) override {
        holders = h;
        ++holderReadings;
    }
    void setBackup(std::optional<BackupStatus> b) override { backup = b; }
    void setHasNVMeSMART(std::optional<bool> s) override {
        smart = s;
        ++smartWrites;
    }
    void setStorageCapacityBytes(std::optional<std::int64_t> bytes) override { capacity = bytes; }
    void setReadAt(std::optional<Date> at) override { readAt = at; }
    void recordWiFi(std::optional<WiFiReading> r) override { wifi.push_back(r); }
    // Drops the hours and counts the call: the tests check how often the awake reading is written,
    // not what it says.
    void setAwake(std::optional<std::vector<AwakeHour>>) override { ++awakeReads; }
    void setAwakeReadAt(std::optional<Date> at) override { awakeAt = at; }
    void setBaselines(OverviewBaselines::Table table) override { baselines.push_back(std::move(table)); }
    void setMacModel(MacModelName m) override { model = m; }
    void publishUpdates(const std::optional<SoftwareUpdateReading>& reading, Date at) override {
        updates.emplace_back(reading, at);
    }
    int outdated = 0;
    void updatesOutdated() override { ++outdated; }
    std::vector<std::vector<StorageSample>> storage;
    void setStorageHistory(std::vector<StorageSample> history) override { storage.push_back(std::move(history)); }
    // Demanded by the interface; no test here looks at the bench folders.
    void setBench(std::optional<BenchFolder>, std::optional<BenchFolder>, Date) override {}
};

// What the login manager answered is what the overview holds: a holder, an
// unanswered reading (unknown, not "nobody"), nobody.
TEST_F(CoordinatorFixture, AnUnansweredHoldersReadingIsUnknownNotNobody) {
    FakeOverview overview;
    using Holders = std::optional<std::vector<SleepAssertions::Holder>>;
    // One answer for each tick, in the order the ticks ask.
    const std::vector<Holders> answers{std::vector<SleepAssertions::Holder>{{4242, "player", "PreventSystemSleep", 60}},
                                       std::nullopt, std::vector<SleepAssertions::Holder>{}};
    std::size_t asked = 0;
    // make() hands in neither an overview nor a holders source, so the parts are filled here;
    // those not named keep their defaults.
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.overview = &overview;
        parts.commands = std::make_shared<test::FakeCommandRunner>();
        // The index stops at the last answer, so a further question cannot read past the end: with
        // three answers the fourth question takes min(3, 2) = 2.
        parts.sleepHolders = [&] { return answers[std::min(asked++, answers.size() - 1)]; };
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();
    QSignalSpy read(coordinator.get(), &MonitoringCoordinator::overviewRead);
    // Each tick is waited out before the next is sent, so the answer at index tick is the one this
    // tick was given.
    for (std::size_t tick = 0; tick < answers.size(); ++tick) {
        coordinator->overviewTick();
        QElapsedTimer t;
        t.start();
        while (read.count() <= static_cast<int>(tick) && t.elapsed() < 5000) read.wait(20);
        // An ASSERT, because after a missed reading the sink would still hold the previous tick's
        // holders and the checks below would compare them with the wrong answer.
        ASSERT_EQ(overview.holderReadings, static_cast<int>(tick) + 1);
        // On the second tick the value must become empty although the first left one holder there:
        // an unanswered reading replaces the old answer instead of keeping it. On the third it is
        // set again, with a size of 0.
        EXPECT_EQ(overview.holders.has_value(), answers[tick].has_value()) << tick;
        if (answers[tick]) {
            EXPECT_EQ(overview.holders->size(), answers[tick]->size()) << tick;
        }
    }
}

TEST_F(CoordinatorFixture, OverviewTicksReadThroughTheCommandSeamAndTheGate) {
    FakeOverview overview;
    auto commands = std::make_shared<test::FakeCommandRunner>();
    const std::vector<SleepAssertions::Holder> holders{{1400, "caffeinate", "PreventUserIdleDisplaySleep", 360000},
                                                       {77, "pipewire", "PreventUserIdleSystemSleep", 7200},
                                                       {812, "rhythmbox", "PreventUserIdleSystemSleep", 3723},
                                                       {1400, "caffeinate", "NetworkClientActive", 600},
                                                       {88, "gnome-shell", "PreventDisplaySleep", 5}};
    // The wifi lambda holds this by reference, so a new value here is what the next tick reads.
    int rssi = -61;
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.overview = &overview;
        parts.commands = commands;
        parts.sleepHolders = [holders] { return std::optional(holders); };
        parts.wifi = [&]() -> std::optional<WiFiDetails> { return WiFiDetails{WiFiLink{rssi, -90}, std::nullopt, 300.0}; };
        parts.productName = [] { return std::optional<std::string>("ThinkPad X1 (Gen 11)"); };
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();

    // One tick starts readings that end with signals of their own, and the test relies on no order
    // among them. The loop below waits through a single spy, whose wait() runs the event loop for
    // all three.
    QSignalSpy read(coordinator.get(), &MonitoringCoordinator::overviewRead);
    QSignalSpy wifi(coordinator.get(), &MonitoringCoordinator::wifiRead);
    QSignalSpy awake(coordinator.get(), &MonitoringCoordinator::awakeRead);
    coordinator->overviewTick();
    QElapsedTimer t;
    t.start();
    while ((read.count() < 1 || wifi.count() < 1 || awake.count() < 1) && t.elapsed() < 5000) read.wait(20);
    // No backup tool was handed in: no backup reading, and none is guessed.
    EXPECT_EQ(overview.backup, std::optional<std::optional<BackupStatus>>(std::optional<BackupStatus>()));
    EXPECT_TRUE(overview.readAt);
    ASSERT_TRUE(overview.holders);
    // All five entries come through, the two of pid 1400 included: holders are not merged by
    // process on the way to the sink.
    ASSERT_EQ(overview.holders->size(), 5u);
    EXPECT_EQ((*overview.holders)[0].process, "caffeinate");
    ASSERT_EQ(overview.wifi.size(), 1u);
    ASSERT_TRUE(overview.wifi[0]);
    // The link's -61 dBm is banded as usable.
    EXPECT_EQ(overview.wifi[0]->band, WiFiSignalBand::usable);
    EXPECT_EQ(overview.awakeReads, 1);
    // The running flag has to be down again once awakeRead was sent; the second tick starts from
    // that state.
    EXPECT_FALSE(coordinator->awakeReading());

    // Within five minutes of the last reading the power log is not read again;
    // a link at 0 dBm is no reading.
    rssi = 0;
    coordinator->overviewTick();
    t.restart();
    while ((read.count() < 2 || wifi.count() < 2) && t.elapsed() < 5000) read.wait(20);
    EXPECT_EQ(overview.awakeReads, 1);
    // A link without a usable figure still adds an entry, an empty one, so the list grows to two
    // and the sink learns that the signal is unknown.
    ASSERT_EQ(overview.wifi.size(), 2u);
    EXPECT_FALSE(overview.wifi[1]);

    QSignalSpy model(coordinator.get(), &MonitoringCoordinator::modelRead);
    coordinator->overviewSlowTick();
    // The count is looked at first because wait() returns true only for a signal that comes after
    // it is called; one already received would otherwise cost the full five seconds and fail.
    ASSERT_TRUE(model.count() > 0 || model.wait(5000));
    // The name is split at the brackets: "ThinkPad X1 (Gen 11)" gives "ThinkPad X1" and "Gen 11".
    EXPECT_EQ(overview.model, (MacModelName{"ThinkPad X1", std::string("Gen 11")}));
}

// The hourly reading keeps the day's free space and hands the history on.
TEST_F(CoordinatorFixture, TheSlowTickRecordsTheFreeSpaceHistory) {
    FakeOverview overview;
    auto defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.coordinator-storage");
    // The domain has a fixed name and may still hold samples of an earlier run; the count of one
    // sample below needs it empty.
    defaults->removeAll();
    std::optional<std::int64_t> free = 123'456;
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.overview = &overview;
        parts.defaults = defaults;
        // Captured by reference, so setting free to nullopt later makes the same source answer
        // without a figure.
        parts.startupFreeBytes = [&free] { return free; };
        parts.productName = [] { return std::optional<std::string>(); };
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();
    QSignalSpy recorded(coordinator.get(), &MonitoringCoordinator::storageHistoryRecorded);
    coordinator->overviewSlowTick();
    ASSERT_TRUE(recorded.count() > 0 || recorded.wait(5000));
    ASSERT_EQ(overview.storage.size(), 1u);
    ASSERT_EQ(overview.storage[0].size(), 1u);
    EXPECT_EQ(overview.storage[0][0].freeBytes, 123'456);
    // The list handed to the sink and the list kept in the preferences must agree, as the next
    // pass hands on what is kept.
    EXPECT_EQ(StorageHistory::load(*defaults), overview.storage[0]);

    // A volume that gives no figure records nothing and still hands on what is kept.
    free = std::nullopt;
    coordinator->overviewSlowTick();
    ASSERT_TRUE(recorded.count() > 1 || recorded.wait(5000));
    ASSERT_EQ(overview.storage.size(), 2u);
    EXPECT_EQ(overview.storage[1], overview.storage[0]);
}

// read() gives the bare list and withSizes() a copy with each size filled in. Both count after
// their delay, so a count tells that the source has done its waiting, not that it was merely
// asked.
struct ScriptedUpdates final : SoftwareUpdateSource {
    // Has no lock and is copied by read(), so a test may change it only when no listing is under
    // way.
    std::optional<SoftwareUpdateReading> listed;
    std::atomic<int> reads = 0, sizings = 0;
    // While held, apt is still asked for the sizes.
    std::atomic<bool> sizingHeld = false;
    // Sets the length of a listing, from which the coordinator works out the spacing to the next.
    std::chrono::milliseconds listingTakes{0};
    std::optional<SoftwareUpdateReading> read() override {
        std::this_thread::sleep_for(listingTakes);
        ++reads;
        return listed;
    }
    std::optional<SoftwareUpdateReading> withSizes(const SoftwareUpdateReading& reading) override {
        while (sizingHeld) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++sizings;
        // Sizes go into a copy, so listed stays without them and the next read() again starts from
        // an unsized list.
        auto sized = reading;
        for (auto& update : sized.updates) update.sizeBytes = 1000;
        return sized;
    }
};

struct ScriptedPowerLog final : PowerLogSampling {
    std::atomic<int> reads = 0;
    PowerLogReading read() override {
        ++reads;
        PowerLogReading reading;
        // A log that reaches back 48 hours; the other fields keep their defaults.
        reading.oldest = std::chrono::system_clock::now() - std::chrono::hours(48);
        return reading;
    }
};

// The overview pass with this computer's sources: who holds it awake, no
// backup tool, the SMART probe until a first answer, the volume's size, the
// journal's power log and the day's baselines.
TEST_F(CoordinatorFixture, TheOverviewPassReadsThroughItsSources) {
    FakeOverview overview;
    auto defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.coordinator-overview");
    defaults->removeAll();
    // Atomic because the probe may be called away from the test's thread.
    std::atomic<int> probes = 0;
    auto powerLog = std::make_shared<ScriptedPowerLog>();
    VitalsSnapshot now = VitalsSnapshot::empty();
    now.diskTotalGB = 500;
    now.diskFreeGB = 100;
    // The states are filled before the tick, since the pass takes the baselines from them and they
    // would otherwise be empty when it runs.
    vitalsState.setNow(now);
    Snapshot picture;
    picture.totalGB = 16;
    picture.pressureLevel = MemoryPressureLevel::warn;
    memory.setSnapshot(picture);
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.vitals = &vitalsState;
        parts.overview = &overview;
        parts.defaults = defaults;
        parts.commands = std::make_shared<test::FakeCommandRunner>();
        parts.wifi = [] { return std::optional<WiFiDetails>(); };
        parts.sleepHolders = [] {
            return std::optional<std::vector<SleepAssertions::Holder>>(
                std::vector<SleepAssertions::Holder>{{4242, "Video Player", "PreventSystemSleep", 60}});
        };
        parts.backup = [] { return std::optional<BackupAnswer>(); };
        // Captures probes by reference and answers true at once, so a single call is enough to
        // settle the question for later passes.
        parts.probeNVMeSMART = [&] {
            ++probes;
            return true;
        };
        parts.startupCapacityBytes = [] { return std::optional<std::int64_t>(500'000'000'000); };
        parts.powerLog = powerLog;
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();
    QSignalSpy read(coordinator.get(), &MonitoringCoordinator::overviewRead);
    QSignalSpy awake(coordinator.get(), &MonitoringCoordinator::awakeRead);
    QSignalSpy baselines(coordinator.get(), &MonitoringCoordinator::baselinesRecorded);
    coordinator->overviewTick();
    QElapsedTimer t;
    t.start();
    while ((read.count() < 1 || awake.count() < 1 || baselines.count() < 1) && t.elapsed() < 5000) read.wait(20);
    ASSERT_TRUE(overview.holders);
    EXPECT_EQ(overview.holders->front().process, "Video Player");
    // The source was asked and had no answer: the outer optional is set, the inner one empty.
    EXPECT_EQ(overview.backup, std::optional<std::optional<BackupStatus>>(std::optional<BackupStatus>()));
    EXPECT_EQ(overview.smart, true);
    EXPECT_EQ(overview.capacity, 500'000'000'000);
    EXPECT_TRUE(overview.readAt);
    EXPECT_EQ(powerLog->reads, 1);
    // The stamp is written to the sink, where the coordinator finds it again through
    // awakeReadAt().
    EXPECT_TRUE(overview.awakeAt);
    ASSERT_EQ(overview.baselines.size(), 1u);
    // Matches the disk set above: 100 of 500 GB free leaves 400 / 500 = 0.8 in use.
    EXPECT_DOUBLE_EQ(overview.baselines[0]["storage"].back().concern, 0.8);
    EXPECT_DOUBLE_EQ(overview.baselines[0]["speed"].back().concern, 0.65);
    // The published table must equal the stored one, so that a later load continues from what was
    // shown.
    EXPECT_EQ(OverviewBaselines::load(*defaults), overview.baselines[0]);

    // Once answered, the SMART probe is not asked again.
    coordinator->overviewTick();
    t.restart();
    while (read.count() < 2 && t.elapsed() < 5000) read.wait(20);
    // The first pass left its answer in the sink, where hasNVMeSMART() gives it back. The two
    // counts show that the second pass neither asked again nor wrote the old answer once more.
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(overview.smartWrites, 1);
}

// The hourly pass publishes the list, then the list with its sizes; an
// empty list is not sized, a missing one stamps the time alone.
std::unique_ptr<MonitoringCoordinator> slowPassCoordinator(CoordinatorFixture& fixture, FakeOverview& overview,
                                                           std::shared_ptr<ScriptedUpdates> updates,
                                                           double updatesShare = MonitoringCoordinatorParts{}.updatesShare) {
    MonitoringCoordinatorParts parts;
    // The share of time listings may take up: a listing of 40 ms at 0.1 asks for a spacing of 400
    // ms. A caller that names none gets the default of the parts.
    parts.updatesShare = updatesShare;
    parts.memory = &fixture.memory;
    parts.process = &fixture.process;
    parts.overview = &overview;
    parts.defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.coordinator-updates");
    // Gives no figure, so the storage part of the slow pass has no sample to add in these tests.
    parts.startupFreeBytes = [] { return std::optional<std::int64_t>(); };
    parts.productName = [] { return std::optional<std::string>("Standard PC (Q35 + ICH9, 2009)"); };
    // The tests keep their own shared pointer to the source, through which they change the list
    // and the hold while the coordinator uses it.
    parts.updates = std::move(updates);
    return std::make_unique<MonitoringCoordinator>(std::move(parts));
}

std::shared_ptr<ScriptedUpdates> oneUpgradeWaiting() {
    auto updates = std::make_shared<ScriptedUpdates>();
    updates->listed = SoftwareUpdateReading{};
    // The nullopt is the size, left open so that an unsized list can be told from a sized one.
    updates->listed->updates = {{"apt", "2.6.2", "apt:apt", true, std::nullopt}};
    return updates;
}

TEST_F(CoordinatorFixture, TheSlowPassPublishesUpdatesTwice) {
    FakeOverview overview;
    auto updates = oneUpgradeWaiting();
    auto coordinator = slowPassCoordinator(*this, overview, updates);
    QSignalSpy sized(coordinator.get(), &MonitoringCoordinator::updatesSized);
    QSignalSpy model(coordinator.get(), &MonitoringCoordinator::modelRead);
    coordinator->overviewSlowTick();
    // updatesSized comes after the second publication, so both entries are in the sink once it has
    // arrived.
    ASSERT_TRUE(sized.count() > 0 || sized.wait(5000));
    ASSERT_TRUE(model.count() > 0 || model.wait(5000));
    ASSERT_EQ(overview.updates.size(), 2u);
    // The first publication has to stay without sizes even after the second, which carries the
    // 1000 filled in by withSizes().
    EXPECT_FALSE(overview.updates[0].first->updates[0].sizeBytes);
    EXPECT_EQ(overview.updates[1].first->updates[0].sizeBytes, 1000);
    EXPECT_FALSE(coordinator->updatesReading());
    // Everything between the brackets goes into the second field, its comma included.
    EXPECT_EQ(overview.model, (MacModelName{"Standard PC", std::string("Q35 + ICH9, 2009")}));

    // Made after the first pass, so a count of 1 stands for the empty list and a count of 2 for
    // the missing one.
    QSignalSpy listed(coordinator.get(), &MonitoringCoordinator::updatesRead);
    updates->listed->updates.clear();
    coordinator->overviewSlowTick();
    ASSERT_TRUE(listed.count() > 0 || listed.wait(5000));
    updates->listed.reset();
    coordinator->overviewSlowTick();
    ASSERT_TRUE(listed.count() > 1 || listed.wait(5000));
    EXPECT_EQ(updates->sizings, 1);
    // Two from the first pass, then one for the empty list and one for the missing one.
    ASSERT_EQ(overview.updates.size(), 4u);
    // An empty list is an answer, that nothing is waiting; a missing one is published as no
    // answer. The sink must be able to tell them apart.
    EXPECT_TRUE(overview.updates[2].first && overview.updates[2].first->updates.empty());
    EXPECT_FALSE(overview.updates[3].first);
}

// A change of the package state while a reading runs (it may have read
// apt before the change) marks the updates outdated and reads them once
// more after it; whoever asked is answered when that last reading ended.
TEST_F(CoordinatorFixture, AChangeDuringAReadingIsReadOnceMoreAfterIt) {
    FakeOverview overview;
    auto updates = oneUpgradeWaiting();
    // Holding the sizes keeps the first reading open after its list has been read, so the request
    // and the change below both arrive in the middle of it.
    updates->sizingHeld = true;
    auto coordinator = slowPassCoordinator(*this, overview, updates);
    QSignalSpy ended(coordinator.get(), &MonitoringCoordinator::updatesReadingEnded);
    coordinator->overviewSlowTick();
    QElapsedTimer t;
    t.start();
    while (updates->reads < 1 && t.elapsed() < 5000) QTest::qWait(5);
    // The list must have been read before the change is reported, or the first listing could
    // already include it and no second one would be needed.
    ASSERT_EQ(updates->reads, 1);
    bool answered = false;
    // Captures nothing on purpose of lifetime: captures live in the lambda object, not in the
    // coroutine's frame. What the coroutine uses comes in as references to locals that outlive the
    // task.
    auto asking = [](MonitoringCoordinator& c, bool& done) -> QCoro::Task<> {
        co_await c.readUpdatesAgain();
        done = true;
    };
    // A QCoro task starts running at the call, so by the next line the request has been made and
    // is suspended. The variable keeps the task through the waits.
    auto task = asking(*coordinator, answered);
    coordinator->packageStateChanged();
    EXPECT_EQ(overview.outdated, 1);
    EXPECT_FALSE(answered);
    updates->sizingHeld = false;
    ASSERT_TRUE(ended.count() > 0 || ended.wait(5000));
    // Leaves time for a second end signal to arrive; without it the count of 1 could be checked
    // too early to mean anything.
    QTest::qWait(50);
    EXPECT_EQ(ended.count(), 1) << "one reading, read once more within it";
    // The listing under way and one more: the request and the change share that second listing
    // instead of causing one each.
    EXPECT_EQ(updates->reads, 2);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(coordinator->updatesReading());
}

// Package runs faster than the listings' pace: each marks the updates
// outdated; the first after a quiet spell is listed at once, those within
// the spacing its listing asked for (ten times what it took, at a share of a
// tenth) are listed together once it has passed, and a person's own check
// is never held back and reads what waited.
TEST_F(CoordinatorFixture, PackageChangesAreListedAtTheListingsPace) {
    using namespace std::chrono_literals;
    FakeOverview overview;
    auto updates = oneUpgradeWaiting();
    // With the share of 0.1 below, 40 ms of listing ask for 40 / 0.1 = 400 ms of spacing, the
    // bound that sinceFirst is checked against.
    updates->listingTakes = 40ms;
    auto coordinator = slowPassCoordinator(*this, overview, updates, 0.1);
    QSignalSpy ended(coordinator.get(), &MonitoringCoordinator::updatesReadingEnded);
    // Started before the first listing, so it covers the full spacing whether that is counted from
    // the listing's start or from its end.
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    coordinator->packageStateChanged();
    EXPECT_TRUE(coordinator->updatesReading()) << "the first change after a quiet spell is listed at once";
    ASSERT_TRUE(ended.wait(5000));
    // All three fall within the spacing: each marks the updates outdated and is left waiting, and
    // none starts a reading.
    for (int change = 0; change < 3; ++change) {
        coordinator->packageStateChanged();
        EXPECT_FALSE(coordinator->updatesReading()) << "change " << change;
        EXPECT_TRUE(coordinator->updatesWaitingForPace()) << "change " << change;
    }
    // One mark from the first change and three from the loop: marking is not held back, only
    // listing is.
    EXPECT_EQ(overview.outdated, 4);
    EXPECT_EQ(updates->reads, 1);
    // No call sets this reading off; the coordinator starts it by itself when the spacing has
    // passed.
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_GE(sinceFirst.elapsed(), 400) << "listed before the spacing passed";
    EXPECT_EQ(updates->reads, 2) << "the three changes are listed together";
    EXPECT_FALSE(coordinator->updatesWaitingForPace());

    // The second listing has only just ended, so this change falls within the spacing that listing
    // asked for and has to wait.
    coordinator->packageStateChanged();
    ASSERT_TRUE(coordinator->updatesWaitingForPace());
    bool answered = false;
    auto asking = [](MonitoringCoordinator& c, bool& done) -> QCoro::Task<> {
        co_await c.readUpdatesAgain();
        done = true;
    };
    auto task = asking(*coordinator, answered);
    // Can be checked straight after the call, because the task runs up to its first suspension
    // before it returns.
    EXPECT_TRUE(coordinator->updatesReading()) << "a person's check waits for no pace";
    EXPECT_FALSE(coordinator->updatesWaitingForPace()) << "it reads the change that waited";
    ASSERT_TRUE(ended.wait(5000));
    // About twice the 400 ms of spacing, so a listing still planned for the waiting change would
    // have run by now and raised the count to 4.
    QTest::qWait(800);
    EXPECT_TRUE(answered);
    // One for the first change, one for the three together, one for the person's check.
    EXPECT_EQ(updates->reads, 3) << "nothing is listed again for the change it read";
}

// What apt ran for an updates reading goes back once the reading has ended:
// after its sizes (not when the list alone is in), at once when there is
// nothing to size, and once for readings in a row, after the last.
TEST_F(CoordinatorFixture, AnUpdatesReadingAsksTheGiveBackOnceItHasEnded) {
    using namespace std::chrono_literals;
    FakeOverview overview;
    auto updates = oneUpgradeWaiting();
    updates->sizingHeld = true;
    auto coordinator = slowPassCoordinator(*this, overview, updates);
    // A failed step ends the test with the hold let go (before the
    // coordinator goes), so the reading's thread can end.
    const test::LetGo letGo([updates] { updates->sizingHeld = false; });
    PackageReactionsSettle settle(100ms);
    settle.follow(*coordinator);
    QSignalSpy settled(&settle, &PackageReactionsSettle::settled);
    QSignalSpy listed(coordinator.get(), &MonitoringCoordinator::updatesRead);
    coordinator->overviewSlowTick();
    ASSERT_TRUE(listed.count() > 0 || listed.wait(5000));
    // Three times the 100 ms that settle waits, so a give-back set off by the list alone would
    // have shown by now.
    QTest::qWait(300);
    EXPECT_EQ(settled.count(), 0) << "the sizes are still being asked for";
    EXPECT_TRUE(coordinator->updatesReading());
    updates->sizingHeld = false;
    ASSERT_TRUE(settled.count() > 0 || settled.wait(5000));
    // Waits once more to catch a second give-back for the same reading.
    QTest::qWait(300);
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(updates->sizings, 1);

    // The reading has ended, so the list can be changed; with nothing in it the pass ends without
    // calling withSizes(), and the give-back must still come.
    updates->listed->updates.clear();
    coordinator->overviewSlowTick();
    ASSERT_TRUE(settled.count() > 1 || settled.wait(5000)) << "a list with nothing to size";
    QTest::qWait(300);
    EXPECT_EQ(settled.count(), 2);

    // Each reading begun shortly after the one before ends, the run longer
    // than the wait: the wait starts again at each end.
    PackageReactionsSettle burst(1500ms);
    burst.follow(*coordinator);
    QSignalSpy burstSettled(&burst, &PackageReactionsSettle::settled);
    int ended = 0;
    std::vector<int> settledAtEnds;
    QObject::connect(coordinator.get(), &MonitoringCoordinator::updatesReadingEnded, &burst, [&] {
        // Noted before the next reading is set off: a give-back in between would leave a 1 in a
        // later entry.
        settledAtEnds.push_back(static_cast<int>(burstSettled.count()));
        // Four readings leave three gaps of 700 ms, at least 2100 ms in all. Each gap is shorter
        // than the wait of 1500 ms but the run is longer, so a wait counted from the first end
        // alone would run out before the fourth.
        if (++ended < 4) QTimer::singleShot(700ms, coordinator.get(), [&] { coordinator->overviewSlowTick(); });
    });
    coordinator->overviewSlowTick();
    ASSERT_TRUE(burstSettled.count() > 0 || burstSettled.wait(10'000));
    QTest::qWait(300);
    EXPECT_EQ(ended, 4);
    // No give-back had come at any of the four ends; the single one counted below follows the
    // last.
    EXPECT_EQ(settledAtEnds, std::vector<int>(4, 0));
    EXPECT_EQ(burstSettled.count(), 1);
}

// Every vitals sample adds its health score to the series and offers it as
// the day's best.
TEST_F(CoordinatorFixture, EachVitalsSampleIsScored) {
    // With the popover shown the first tick samples, where a hidden one would need five.
    popover = true;
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::vitalsPublished);
    coordinator->vitalsTick();
    ASSERT_TRUE(published.count() > 0 || published.wait(5000));
    ASSERT_EQ(vitalsState.history().health.size(), 1u);
    // Worked out from the published state with the same function, so the test holds whatever score
    // the formula gives.
    const int score = HealthScore::compute(vitalsState.now()).value;
    EXPECT_EQ(vitalsState.history().health.back(), score);
    // The state is new and this is its first sample, so the day's best has to be the same score.
    EXPECT_EQ(vitalsState.bestHealthToday(), score);
}

}  // namespace
}  // namespace coordinatorOverviewTest
}  // namespace vantry
