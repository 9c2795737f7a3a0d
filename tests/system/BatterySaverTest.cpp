/*
 * Checks how BatterySaver scores processes, picks and orders the rows, and words the battery
 * figures. Hand-built processes are wrapped in a snapshot and go to batteryUsers with the paused
 * pids and a user id, and the returned order is compared pid by pid. A property test works out the
 * same ranking separately over generated tables, so a change to the score or to the rules of the
 * list has to be made there too.
 */
#include "processes/BatterySaver.h"
#include "support/GenProcessTables.h"
#include "support/GenProperty.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace batterySaverTest {
namespace {

using namespace BatterySaver;

// Handed to batteryUsers as the user, so the results do not depend on who runs the tests. The pid
// 501 further down has nothing to do with it.
constexpr std::uint32_t kMe = 501;

TrackedProcess process(std::int32_t pid, double cpu, std::optional<double> wakeups,
                       SpawnerKind kind = SpawnerKind::user, std::uint32_t uid = kMe) {
    TrackedProcess p;
    p.pid = pid;
    p.uid = uid;
    p.comm = "p" + std::to_string(pid);
    p.startTime = 1000 + static_cast<std::uint64_t>(pid);  // as a scan reads it
    p.cpuPct = cpu;
    p.wakeupsPerSec = wakeups;
    p.spawner.kind = kind;
    return p;
}

// Keeps the order of the rows, so comparing the result checks ranking as well as membership.
std::vector<std::int32_t> pids(const std::vector<TrackedProcess>& processes) {
    std::vector<std::int32_t> out;
    for (const auto& p : processes) out.push_back(p.pid);
    return out;
}

ProcessSnapshot snapshotOf(std::vector<TrackedProcess> processes) { return ProcessSnapshot(Date{}, std::move(processes)); }

TEST(BatterySaverTest, ScoresAndTheirColours) {
    struct Case {
        double cpu;
        std::optional<double> wakeups;
        const char* text;
        std::string_view colour;
    } cases[] = {
        {95, std::nullopt, "95", "amber-text-2"},  // no wakeups, as on Linux: processor time alone
        {100, std::nullopt, "100", "red-text"},
        {39.9, std::nullopt, "40", "ink-muted"},
        {30, 250, "40", "amber-text-2"},
        {39.9, 0, "40", "ink-muted"},           // shown rounded, banded by the score itself
        {100, 0, "100", "red-text"},
        {60, 1000, "100", "red-text"},
        {0, 0, "0", "ink-muted"},
    };
    for (const auto& c : cases) {
        auto p = process(100, c.cpu, c.wakeups);
        EXPECT_EQ(drainScoreText(p), c.text) << c.cpu;
        EXPECT_EQ(drainScoreColour(p), c.colour) << c.cpu;
    }
    // The score is processor time plus 0.04 per wake-up: 30 + 0.04 x 250 = 40. Without a count the
    // wake-up part is simply left out.
    EXPECT_EQ(drainScore(process(100, 30, 250)), 40.0);
    EXPECT_EQ(drainScore(process(100, 30, std::nullopt)), 30.0);
}

TEST(BatterySaverTest, OnlyTheUsersOwnPausableProcessesAreListed) {
    auto snapshot = snapshotOf({
        process(0, 90, 0), process(1, 90, 0),                                 // never
        process(200, 80, 0, SpawnerKind::user, 0),                            // another user
        process(201, 70, 0, SpawnerKind::daemon), process(202, 60, 0, SpawnerKind::tool),
        process(203, 50, 0, SpawnerKind::container), process(204, 40, 0, SpawnerKind::editor),
        process(205, 30, 0, SpawnerKind::agent), process(206, 20, 0, SpawnerKind::shell),
        process(207, 95, std::nullopt),                                       // sorts by its processor time
    });
    // A paused daemon child still gets no row; a paused pid that exited neither.
    EXPECT_EQ(pids(batteryUsers(snapshot, {201, 999}, kMe)), (std::vector<std::int32_t>{207, 203, 204, 205, 206}));
    // Without a scan there are no rows, even for paused pids: a row needs a process from the
    // snapshot.
    EXPECT_TRUE(batteryUsers(std::nullopt, {1, 2}, kMe).empty());
}

TEST(BatterySaverTest, PausedFirstThenTheTenHighest) {
    std::vector<TrackedProcess> processes;
    for (int index = 0; index < 11; ++index) processes.push_back(process(100 + index, index, 0));
    EXPECT_EQ(batteryUsers(snapshotOf(processes), {}, kMe).size(), 10u);
    // Drops pid 110 and leaves ten candidates. All ten get a row, pid 100 with its score of 0
    // included, so a zero score does not exclude.
    processes.pop_back();
    EXPECT_EQ(batteryUsers(snapshotOf(processes), {}, kMe).size(), 10u);

    std::vector<TrackedProcess> many;
    std::set<std::int32_t> paused;
    for (int index = 0; index < 15; ++index) {
        many.push_back(process(300 + index, index, 0));
        paused.insert(300 + index);
    }
    // These score 100 to 111, far above the paused ones at 0 to 14, and still come after them. The
    // limit of ten applies to the unpaused alone: 15 + 10 = 25 rows, without 400 and 401.
    for (int index = 0; index < 12; ++index) many.push_back(process(400 + index, 100 + index, 0));
    auto rows = batteryUsers(snapshotOf(many), paused, kMe);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].pid, 314);   // paused, highest score first
    EXPECT_EQ(rows[14].pid, 300);
    EXPECT_EQ(rows[15].pid, 411);  // then the ten highest unpaused
    EXPECT_EQ(rows[24].pid, 402);
}

// Linux counts no wake-ups: a process at full processor load is the
// heaviest user, ahead of lighter ones whose wake-ups are known.
TEST(BatterySaverTest, ABusyProcessWithoutWakeupsRanksFirst) {
    std::vector<TrackedProcess> processes;
    for (int index = 0; index < 12; ++index) processes.push_back(process(100 + index, index, 100));
    processes.push_back(process(500, 100, std::nullopt));
    // The others score from 4 (0 + 0.04 x 100) to 15, so this one at 0.4 is last of fourteen and
    // gets no row.
    processes.push_back(process(501, 0.4, std::nullopt));
    auto rows = batteryUsers(snapshotOf(processes), {}, kMe);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().pid, 500);
    EXPECT_EQ(drainScoreText(rows.front()), "100");
    EXPECT_EQ(drainScoreColour(rows.front()), "red-text");
    EXPECT_EQ(rows[1].pid, 111);  // 11 % + 4 for its wake-ups
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const auto& p) { return p.pid == 501; }));
}

// The rows over any scan: expected from each process's own figures.
VANTRY_PROPERTY(BatterySaverRanking, PausedFirstThenTheTenHeaviestEachByItsOwnFigures, ()) {
    const test::ProcessTable table = *test::genProcessTable();
    struct Expected {
        std::int32_t pid;
        double weight;
        // Breaks ties in the sort below, since std::sort does not keep equal elements in order by
        // itself.
        std::size_t scanIndex;
    };
    std::vector<Expected> paused, others;
    for (std::size_t index = 0; index < table.processes.size(); ++index) {
        const TrackedProcess& p = table.processes[index];
        // The rules of the list written out again rather than taken from BatterySaver: pids 0 and
        // 1, other users, daemons and tools get no row, paused or not.
        const bool listed = p.pid >= 2 && p.uid == table.user && p.spawner.kind != SpawnerKind::daemon &&
                            p.spawner.kind != SpawnerKind::tool;
        if (!listed) continue;
        const double weight = p.cpuPct + (p.wakeupsPerSec ? 0.04 * *p.wakeupsPerSec : 0.0);
        (table.paused.contains(p.pid) ? paused : others).push_back({p.pid, weight, index});
    }
    auto heaviestFirst = [](const Expected& a, const Expected& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.scanIndex < b.scanIndex;
    };
    std::sort(paused.begin(), paused.end(), heaviestFirst);
    std::sort(others.begin(), others.end(), heaviestFirst);
    // Cut after sorting, so the lightest go. The paused list is left at its full length.
    if (others.size() > 10) others.resize(10);
    std::vector<std::int32_t> expected;
    for (const auto& row : paused) expected.push_back(row.pid);
    for (const auto& row : others) expected.push_back(row.pid);

    const auto rows = batteryUsers(snapshotOf(table.processes), table.paused, table.user);
    RC_ASSERT(pids(rows) == expected);
    for (const auto& row : rows) {
        const double weight = row.cpuPct + (row.wakeupsPerSec ? 0.04 * *row.wakeupsPerSec : 0.0);
        RC_ASSERT(drainScoreText(row) == fmt::format("{:.0f}", weight));
    }
}

TEST(BatterySaverTest, EqualScoresKeepTheScanOrder) {
    // 20, 10 and 15 tie at 5 and stay as scanned, not sorted by pid.
    auto rows = batteryUsers(snapshotOf({process(20, 5, 0), process(10, 5, 0), process(30, 9, 0), process(15, 5, 0)}),
                             {}, kMe);
    EXPECT_EQ(pids(rows), (std::vector<std::int32_t>{30, 20, 10, 15}));
}

TEST(BatterySaverTest, BatteryFigures) {
    EXPECT_EQ(chargeText(std::nullopt), "—");
    EXPECT_EQ(timeLeftText(std::nullopt), "—");
    // The label has no dash of its own: without a battery it reads as it does when discharging.
    EXPECT_EQ(timeLeftLabel(std::nullopt), "left");
    EXPECT_EQ(drawText(std::nullopt), "—");

    BatteryInfo battery;
    battery.percent = 86.5;
    // 86.5 rounds up here. Formatting it with "{:.0f}" would give 86, as a half goes to the even
    // digit there.
    EXPECT_EQ(chargeText(battery), "87%");
    struct Case {
        std::optional<int> minutes;
        bool charged;
        const char* text;
    } times[] = {{59, false, "59m"}, {60, false, "1:00"}, {125, false, "2:05"}, {std::nullopt, true, "Full"},
                 {std::nullopt, false, "—"}};
    // From 60 minutes on the text turns to hours and padded minutes: 125 is 2 x 60 + 5, so "2:05".
    // With no minutes, the charged flag decides between "Full" and the dash.
    for (const auto& c : times) {
        battery.timeRemainingMin = c.minutes;
        battery.isCharged = c.charged;
        EXPECT_EQ(timeLeftText(battery), c.text);
    }
    battery.charging = true;
    EXPECT_EQ(timeLeftLabel(battery), "to full");
    // A battery is present but its power is not set, which gives the same dash as no battery.
    EXPECT_EQ(drawText(battery), "—");
    battery.powerW = 7.44;
    EXPECT_EQ(drawText(battery), "7.4 W");
}

}  // namespace
}  // namespace batterySaverTest
}  // namespace vantry
