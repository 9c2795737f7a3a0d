#include "processes/ProcessHistory.h"

#include <gtest/gtest.h>

namespace vantry {
namespace processHistoryTest {
namespace {

using namespace std::chrono_literals;

ProcessSnapshot snapshotAt(Date at, std::vector<TrackedProcess> processes = {}) {
    return ProcessSnapshot(at, std::move(processes));
}

TEST(ProcessHistoryTest, LooksUpTheNewestSnapshotAtOrBeforeATime) {
    ProcessHistory history;
    EXPECT_EQ(history.snapshotAtOrBefore(Date(10s)), nullptr);
    EXPECT_EQ(history.latest, nullptr);
    ASSERT_NE(history.cursor, nullptr);
    EXPECT_EQ(*history.cursor, ScanCursor::empty());
    for (int second : {100, 110, 120}) history.record(snapshotAt(Date(std::chrono::seconds(second))));
    struct Case {
        int asked;
        int answered;
    };
    for (auto c : std::vector<Case>{{50, 100}, {100, 100}, {115, 110}, {120, 120}, {500, 120}}) {
        ASSERT_NE(history.snapshotAtOrBefore(Date(std::chrono::seconds(c.asked))), nullptr);
        EXPECT_EQ(history.snapshotAtOrBefore(Date(std::chrono::seconds(c.asked)))->at,
                  Date(std::chrono::seconds(c.answered)))
            << c.asked;
    }
    EXPECT_EQ(history.latest->at, Date(120s));
}

TEST(ProcessHistoryTest, KeepsTheRecordedScanItselfAsTheLatest) {
    ProcessHistory history;
    TrackedProcess named;
    named.pid = 7;
    named.comm = "editor";
    const auto scan = std::make_shared<const ProcessSnapshot>(snapshotAt(Date(5s), {named}));
    history.record(scan);
    EXPECT_EQ(history.latest.get(), scan.get());
    ASSERT_EQ(history.snapshots().size(), 1u);
    EXPECT_EQ(history.snapshots().back().byPid.at(7).displayName, named.displayName());
    history.record(nullptr);  // nothing recorded
    EXPECT_EQ(history.latest.get(), scan.get());
    EXPECT_EQ(history.snapshots().size(), 1u);
}

TEST(ProcessHistoryTest, KeepsTheNewestNinety) {
    ProcessHistory history(90);
    for (int i = 0; i < 91; ++i) history.record(snapshotAt(Date(std::chrono::seconds(i))));
    ASSERT_EQ(history.snapshots().size(), 90u);
    EXPECT_EQ(history.snapshots().front().at, Date(1s));
    EXPECT_EQ(history.snapshots().back().at, Date(90s));
}

TEST(ProcessHistoryTest, CompactRecordsNameProcessesAndKeepTheLaterDuplicate) {
    TrackedProcess named;
    named.pid = 5;
    named.comm = "kworker";
    named.footprintGB = 0.5;
    TrackedProcess first;
    first.pid = 6;
    first.executablePath = "/usr/bin/node";
    first.cpuPct = 10;
    TrackedProcess later = first;
    later.cpuPct = 30;
    ProcessHistory history;
    history.record(snapshotAt(Date(1s), {named, first, later}));
    const auto& byPid = history.snapshots().back().byPid;
    EXPECT_EQ(byPid.at(5), (HistoricalProcess{0.5, 0, "kworker"}));
    EXPECT_EQ(byPid.at(6), (HistoricalProcess{0, 30, "node"}));
}

}  // namespace
}  // namespace processHistoryTest
}  // namespace vantry
