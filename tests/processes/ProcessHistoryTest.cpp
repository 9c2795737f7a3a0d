#include "processes/ProcessHistory.h"

#include "support/GenProperty.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <deque>
#include <map>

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
    ASSERT_NE(history.snapshots().back().find(7), nullptr);
    EXPECT_EQ(history.snapshots().back().find(7)->displayName(), "editor");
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
    const auto& compact = history.snapshots().back();
    ASSERT_EQ(compact.processes.size(), 2u);
    ASSERT_NE(compact.find(5), nullptr);
    EXPECT_EQ(compact.find(5)->footprintGB, 0.5);
    EXPECT_EQ(compact.find(5)->cpuPct, 0);
    EXPECT_EQ(compact.find(5)->displayName(), "kworker");
    ASSERT_NE(compact.find(6), nullptr);
    EXPECT_EQ(compact.find(6)->cpuPct, 30);
    EXPECT_EQ(compact.find(6)->displayName(), "node");
    EXPECT_EQ(compact.find(4), nullptr);
    EXPECT_EQ(compact.find(7), nullptr);
}

// A scanned process as generated: its name is the one the scan shows, whether
// it comes from the executable path or the kernel's name.
struct GeneratedProcess {
    std::int32_t pid;
    double footprintGB;
    double cpuPct;
    std::string name;
    bool fromPath;
};

struct GeneratedScan {
    int secondsAfterLast;
    std::vector<GeneratedProcess> processes;  // a pid may come twice: the later counts
};

struct Expected {
    double footprintGB;
    double cpuPct;
    std::string name;
};

using ModelHistory = std::deque<std::pair<Date, std::map<std::int32_t, Expected>>>;

// The answer at `asked` seconds is the scan the model picks: the newest taken
// at or before it, else the oldest.
void checkLookup(const ProcessHistory& history, const ModelHistory& model, int asked) {
    const Date moment{std::chrono::seconds(asked)};
    auto pick = std::find_if(model.rbegin(), model.rend(), [&](const auto& scan) { return scan.first <= moment; });
    const auto& picked = pick == model.rend() ? model.front() : *pick;
    const HistoricalSnapshot* answer = history.snapshotAtOrBefore(moment);
    RC_ASSERT(answer != nullptr);
    RC_ASSERT(answer->at == picked.first);
    RC_ASSERT(answer->processes.size() == picked.second.size());
    for (std::int32_t pid = -1; pid <= 17; ++pid) {
        const HistoricalProcess* found = answer->find(pid);
        auto want = picked.second.find(pid);
        if (want == picked.second.end()) {
            RC_ASSERT(found == nullptr);
            continue;
        }
        RC_ASSERT(found != nullptr);
        RC_ASSERT(found->footprintGB == want->second.footprintGB);
        RC_ASSERT(found->cpuPct == want->second.cpuPct);
        RC_ASSERT(found->displayName() == want->second.name);
    }
}

// Ninety scans of a table whose pids come and go, come back under other
// names and sometimes twice in one scan, looked up at every moment around
// them after each record, answer what the scans said: each pid's figures
// and name in the scan a plain list of the last ninety picks.
VANTRY_PROPERTY(ProcessHistoryProperty, AnswersWhatTheScansSaid, ()) {
    const int scanCount = *test::evenly(rc::gen::inRange(0, 110));
    ProcessHistory history(90);
    ModelHistory model;
    int seconds = 1000;
    for (int scanIndex = 0; scanIndex < scanCount; ++scanIndex) {
        seconds += *rc::gen::element(0, 1, 10);
        const int count = *rc::gen::inRange(0, 12);
        std::vector<TrackedProcess> processes;
        std::map<std::int32_t, Expected> expected;
        for (int index = 0; index < count; ++index) {
            TrackedProcess p;
            p.pid = *test::evenly(rc::gen::inRange(0, 16));
            p.footprintGB = *rc::gen::element(0.0, 0.25, 1.5, 12.0);
            p.cpuPct = *rc::gen::element(0.0, 3.5, 40.0, 250.0);
            const std::string name = *rc::gen::element<std::string>("sh", "node", "a-name-longer-than-a-short-string",
                                                                    "Web Content", "");
            if (!name.empty() && *rc::gen::arbitrary<bool>()) p.executablePath = "/usr/lib/app/" + name;
            else p.comm = name;
            processes.push_back(p);
            expected.insert_or_assign(p.pid, Expected{p.footprintGB, p.cpuPct, name});
        }
        const Date at{std::chrono::seconds(seconds)};
        history.record(ProcessSnapshot(at, std::move(processes)));
        model.emplace_back(at, std::move(expected));
        if (model.size() > 90) model.pop_front();

        const int first = static_cast<int>(model.front().first.time_since_epoch() / std::chrono::seconds(1));
        for (int draw = 0; draw < 3; ++draw) {
            checkLookup(history, model, *test::evenly(rc::gen::inRange(first - 2, seconds + 3)));
        }
    }
    // And once the history is as long as it gets: at, just before and just
    // after every scan it keeps.
    for (const auto& scan : model) {
        const int taken = static_cast<int>(scan.first.time_since_epoch() / std::chrono::seconds(1));
        for (int asked : {taken - 1, taken, taken + 1}) checkLookup(history, model, asked);
    }
    RC_ASSERT(history.snapshots().size() == model.size());
    if (model.empty()) RC_ASSERT(history.snapshotAtOrBefore(Date(std::chrono::seconds(seconds))) == nullptr);
}

// At rest a full history is ninety scans of some six hundred processes whose
// names seldom change: it holds their figures and each name once, not a copy
// of every name in every scan.
TEST(ProcessHistoryTest, NinetyScansOfARestingTableHoldEachNameOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no count the C library can report";
#endif
    constexpr int kProcesses = 600;
    constexpr int kScans = 90;
    std::vector<std::shared_ptr<const ProcessSnapshot>> scans;
    for (int scan = 0; scan < kScans; ++scan) {
        std::vector<TrackedProcess> processes;
        for (int index = 0; index < kProcesses; ++index) {
            TrackedProcess p;
            p.pid = 1000 + index * 7;
            p.executablePath = "/usr/libexec/resting-service-number-" + std::to_string(index);
            p.footprintGB = 0.01 * (index % 50);
            p.cpuPct = scan % 3;
            processes.push_back(std::move(p));
        }
        scans.push_back(std::make_shared<const ProcessSnapshot>(Date(std::chrono::seconds(10 * scan)), std::move(processes)));
    }
    ProcessHistory history(kScans);
    // The bytes the C library's allocator has handed out and not had back.
    const auto before = static_cast<long long>(mallinfo2().uordblks);
    for (const auto& scan : scans) history.record(scan);
    const long long held = static_cast<long long>(mallinfo2().uordblks) - before;
    ASSERT_EQ(history.snapshots().size(), static_cast<std::size_t>(kScans));
    // A pid, two figures and a shared name's handle a process a scan, with
    // the allocator's slack; each name once with its count.
    const long long bound = 48LL * kProcesses * kScans + 160LL * kProcesses + 4096LL * kScans;
    EXPECT_LT(held, bound);
    EXPECT_GT(held, 2LL * sizeof(double) * kProcesses * kScans);
}

}  // namespace
}  // namespace processHistoryTest
}  // namespace vantry
