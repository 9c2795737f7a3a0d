#include "DocketFixtures.h"

#include "base/CountWording.h"
#include "docket/DocketTask.h"

#include <gtest/gtest.h>

namespace vantry {
namespace docketTaskTest {
namespace {

using test::bareTask;
using K = DocketTaskKind;

using test::idsOf;

TEST(DocketTaskTest, KindsRankAndOnlyTheFirstThreeAreUrgent) {
    std::vector<int> ranks;
    std::vector<bool> urgent;
    for (K kind : allCases<K>()) {
        ranks.push_back(rank(kind));
        urgent.push_back(isUrgent(kind));
    }
    EXPECT_EQ(ranks, (std::vector<int>{0, 1, 2, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(urgent, (std::vector<bool>{true, true, true, false, false, false, false, false, false}));
    EXPECT_EQ(enumFromRaw<K>("unusedApps"), K::unusedApps);
    EXPECT_FALSE(enumFromRaw<K>("UnusedApps"));  // letter case counts
    EXPECT_FALSE(enumFromRaw<DocketArchetype>("hero"));
    EXPECT_FALSE(hasUrgentTask({}));
    EXPECT_FALSE(firstUrgentTask({}));
    const std::vector<DocketTask> tasks{bareTask(K::backup, "backup"), bareTask(K::runningSlow, "slow:a"),
                                        bareTask(K::microphoneMuted, "microphoneMuted")};
    EXPECT_TRUE(hasUrgentTask(tasks));
    EXPECT_EQ(firstUrgentTask(tasks)->id, "slow:a");
}

TEST(DocketTaskTest, OrderIsUrgentByRankThenRememberedThenNewByRank) {
    const std::vector<DocketTask> tasks{
        bareTask(K::unusedApps, "unusedApps"),  bareTask(K::microphoneMuted, "microphoneMuted"),
        bareTask(K::runningSlow, "slow:b"),     bareTask(K::backup, "backup"),
        bareTask(K::runningSlow, "slow:a"),     bareTask(K::almostOutOfSpace, "almostOutOfSpace"),
        bareTask(K::loginItems, "loginItems"),
    };
    // Nothing remembered: every kind by rank, two slow tasks in built order.
    EXPECT_EQ(idsOf(orderedTasks(tasks, {})),
              (std::vector<std::string>{"almostOutOfSpace", "slow:b", "slow:a", "microphoneMuted", "backup",
                                        "loginItems", "unusedApps"}));
    // Remembered ids keep their place; a gone id and urgent ids add nothing.
    EXPECT_EQ(idsOf(orderedTasks(tasks, {"gone", "unusedApps", "slow:a"})),
              (std::vector<std::string>{"almostOutOfSpace", "slow:b", "slow:a", "microphoneMuted", "unusedApps",
                                        "backup", "loginItems"}));
}

// Unused apps showed first; a backup task arriving later joins behind it,
// and a task that went away leaves the remembered order.
TEST(DocketTaskTest, TheRememberedOrderKeepsEarlierTasksAheadOfLaterLowerRanks) {
    std::vector<std::string> frozen = frozenOrder({}, {bareTask(K::unusedApps, "unusedApps")});
    EXPECT_EQ(frozen, (std::vector<std::string>{"unusedApps"}));
    const std::vector<DocketTask> later{bareTask(K::backup, "backup"), bareTask(K::unusedApps, "unusedApps"),
                                        bareTask(K::almostOutOfSpace, "almostOutOfSpace"),
                                        bareTask(K::updates, "updates")};
    frozen = frozenOrder(frozen, later);
    EXPECT_EQ(frozen, (std::vector<std::string>{"unusedApps", "backup", "updates"}));
    EXPECT_EQ(idsOf(orderedTasks(later, frozen)),
              (std::vector<std::string>{"almostOutOfSpace", "unusedApps", "backup", "updates"}));
    frozen = frozenOrder(frozen, {bareTask(K::updates, "updates"), bareTask(K::backup, "backup")});
    EXPECT_EQ(frozen, (std::vector<std::string>{"backup", "updates"}));
}

TEST(DocketTaskTest, TwoTasksWithOneIdAreShownOnceTheFirstWinning) {
    DocketTask first = bareTask(K::runningSlow, "slow:x");
    first.claim = "first";
    DocketTask second = bareTask(K::runningSlow, "slow:x");
    second.claim = "second";
    DocketTask standing = bareTask(K::backup, "backup");
    DocketTask again = standing;
    again.claim = "again";
    const auto ordered = orderedTasks({first, standing, second, again}, {"backup"});
    ASSERT_EQ(idsOf(ordered), (std::vector<std::string>{"slow:x", "backup"}));
    EXPECT_EQ(ordered[0].claim, "first");
    EXPECT_EQ(ordered[1].claim, "");
}

TEST(DocketTaskTest, CountsAreWordsUpToTenThenGroupedDigits) {
    test::DefaultLocale locale;
    struct Case {
        std::int64_t count;
        const char* text;
    };
    for (const Case& c : {Case{0, "zero"}, Case{1, "one"}, Case{3, "three"}, Case{10, "ten"}, Case{11, "11"},
                          Case{1234, "1,234"}, Case{-2, "minus two"}}) {
        EXPECT_EQ(spelledCount(c.count), c.text) << c.count;
    }
    // A German number format spells in the sentence's English and groups in German.
    EXPECT_EQ(spelledCount(4, "de"), "four");
    EXPECT_EQ(spelledCount(1234, "de"), "1.234");
    EXPECT_EQ(capitalizingFirstLetter("three updates"), "Three updates");
    EXPECT_EQ(capitalizingFirstLetter("élan"), "Élan");
    EXPECT_EQ(capitalizingFirstLetter(""), "");
}

TEST(DocketTaskTest, FiguresSplitBytesIntoNumberAndUnit) {
    test::DefaultLocale locale;
    struct Case {
        double gigabytes;
        DocketFigure figure;
    };
    for (const Case& c : {
             Case{2.4, {"2.4", "GB"}},
             Case{24.29, {"24.29", "GB"}},
             Case{0.75, {"750", "MB"}},
         }) {
        const DocketFigure figure = DocketFigure::gigabytes(c.gigabytes);
        EXPECT_EQ(figure, c.figure) << c.gigabytes << ": " << figure.value << " " << figure.unit.value_or("-");
    }
    // Below nothing is nothing: the figure of zero bytes.
    EXPECT_EQ(DocketFigure::gigabytes(-3), DocketFigure::gigabytes(0));
    EXPECT_NE(DocketFigure::gigabytes(0), DocketFigure::gigabytes(0.001));
}

}  // namespace
}  // namespace docketTaskTest
}  // namespace vantry
