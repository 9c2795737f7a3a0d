#include "support/GenActSequences.h"
#include "support/GenProcessTables.h"
#include "support/GenProperty.h"
#include "support/GenReadingOrders.h"
#include "support/GenWindowSizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace vantry {
namespace generatedCasesTest {
namespace {

const std::vector<std::string> kReadings = {"memory", "disk", "battery", "updates"};

VANTRY_PROPERTY(GeneratedCasesTest, AReadingOrderHoldsEveryReadingOnce, ()) {
    const auto order = *test::genReadingOrder(kReadings);
    std::vector<std::string> names;
    for (const auto& answer : order) names.push_back(answer.reading);
    std::sort(names.begin(), names.end());
    auto expected = kReadings;
    std::sort(expected.begin(), expected.end());
    RC_ASSERT(names == expected);
    RC_ASSERT(test::positionOf(order, order.back().reading) == order.size() - 1);
    RC_ASSERT(test::positionOf(order, "absent") == order.size());
}

TEST(GeneratedCasesTest, EveryReadingComesFirstAndEveryOneFailsSometimes) {
    std::set<std::string> first, failed;
    bool allAnswer = false;
    for (const auto& order : test::samples(test::genReadingOrder(kReadings))) {
        first.insert(order.front().reading);
        bool anyFails = false;
        for (const auto& answer : order) {
            if (answer.fails) failed.insert(answer.reading);
            anyFails = anyFails || answer.fails;
        }
        allAnswer = allAnswer || !anyFails;
    }
    EXPECT_EQ(first.size(), kReadings.size());
    EXPECT_EQ(failed.size(), kReadings.size());
    EXPECT_TRUE(allAnswer);
    for (const auto& order : test::samples(test::genReadingOrder(kReadings, 0), 200)) {
        EXPECT_TRUE(std::none_of(order.begin(), order.end(), [](const auto& answer) { return answer.fails; }));
    }
}

VANTRY_PROPERTY(GeneratedCasesTest, ActsComeFromTheirPagesAlphabet, ()) {
    const test::ActAlphabet alphabet = {
        {"overview", {"open", "refresh"}}, {"clean", {"scan", "remove", "cancel"}}, {"empty", {}}};
    const auto acts = *test::genActSequence(alphabet, 9);
    RC_ASSERT(acts.size() <= 9u);
    for (const auto& act : acts) {
        auto page = std::find_if(alphabet.begin(), alphabet.end(), [&](const auto& entry) { return entry.first == act.page; });
        RC_ASSERT(page != alphabet.end());
        RC_ASSERT(std::find(page->second.begin(), page->second.end(), act.act) != page->second.end());
    }
}

TEST(GeneratedCasesTest, ActSequencesCrossPagesAndReachTheirBound) {
    const test::ActAlphabet alphabet = {{"overview", {"open", "refresh"}}, {"clean", {"scan", "remove"}}};
    bool crosses = false, staysLong = false, full = false, empty = false;
    for (const auto& acts : test::samples(test::genActSequence(alphabet, 6))) {
        full = full || acts.size() == 6;
        empty = empty || acts.empty();
        for (std::size_t index = 1; index < acts.size(); ++index) crosses = crosses || acts[index].page != acts[0].page;
        staysLong = staysLong || (acts.size() >= 3 && std::all_of(acts.begin(), acts.end(),
                                                                  [&](const auto& act) { return act.page == acts[0].page; }));
    }
    EXPECT_TRUE(crosses && staysLong && full && empty);
    std::set<int> seen;
    for (const auto& acts : test::samples(test::genActs(std::vector<int>{1, 2, 3}, 4), 300)) {
        EXPECT_LE(acts.size(), 4u);
        seen.insert(acts.begin(), acts.end());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

VANTRY_PROPERTY(GeneratedCasesTest, NoWindowIsSmallerThanTheLeast, ()) {
    const auto size = *test::genWindowSize();
    RC_ASSERT(size.width >= test::kLeastWindow.width);
    RC_ASSERT(size.height >= test::kLeastWindow.height);
    RC_ASSERT(size.width <= 2560);
}

TEST(GeneratedCasesTest, WindowsAndScreensCoverTheLanesSizes) {
    bool least = false, at1440 = false, beyond = false;
    for (const auto& size : test::samples(test::genWindowSize())) {
        least = least || size == test::kLeastWindow;
        at1440 = at1440 || size.width == 1440;
        beyond = beyond || size.width > 1600;
    }
    EXPECT_TRUE(least && at1440 && beyond);
    bool smallAt120 = false, smallerThanTheLeast = false;
    for (const auto& screen : test::samples(test::genScreen())) {
        smallAt120 = smallAt120 || (screen.width == 1024 && screen.height <= 768 && screen.dpi == 120);
        smallerThanTheLeast = smallerThanTheLeast || screen.height < test::kLeastWindow.height + 48;
    }
    EXPECT_TRUE(smallAt120);
    EXPECT_TRUE(smallerThanTheLeast);
}

// The ranking's property must meet a busy process without wake-ups, loads
// that tie, more than ten listed processes and pids it never lists.
TEST(GeneratedCasesTest, ProcessTablesHoldTheRankingsHardCases) {
    bool busyWithoutWakeups = false, tie = false, moreThanTen = false, pidOne = false, otherUser = false,
         daemon = false, exited = false, withWakeups = false;
    for (const auto& table : test::samples(test::genProcessTable())) {
        int mine = 0;
        std::set<double> loads;
        std::set<std::int32_t> pids;
        for (const auto& p : table.processes) {
            EXPECT_TRUE(pids.insert(p.pid).second) << "pid " << p.pid << " twice";
            busyWithoutWakeups = busyWithoutWakeups || (p.cpuPct >= 100 && !p.wakeupsPerSec);
            withWakeups = withWakeups || p.wakeupsPerSec.has_value();
            tie = tie || !loads.insert(p.cpuPct).second;
            pidOne = pidOne || p.pid == 1;
            otherUser = otherUser || p.uid != table.user;
            daemon = daemon || p.spawner.kind == SpawnerKind::daemon;
            if (p.uid == table.user && p.pid >= 2) ++mine;
        }
        moreThanTen = moreThanTen || mine > 10;
        exited = exited || table.paused.contains(test::kExitedPid);
    }
    EXPECT_TRUE(busyWithoutWakeups && withWakeups && tie && moreThanTen && pidOne && otherUser && daemon && exited);
}

}  // namespace
}  // namespace generatedCasesTest
}  // namespace vantry
