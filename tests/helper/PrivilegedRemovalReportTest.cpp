#include "helper/PrivilegedRemovalReport.h"

#include <gtest/gtest.h>

namespace vantry {
namespace privilegedRemovalReportTest {
namespace {

using HoldBack = PrivilegedRemovalReport::HoldBack;

TEST(PrivilegedRemovalReportTest, SortsEveryRequestedPathOnce) {
    PrivilegedRemovalReport report({"/a", "/b", "/c", "/a", "/d"}, {"/b"}, true, {"/a", "/b", "/d"},
                                   {{"/a", 100}, {"/b", 50}, {"/c", 7}});
    EXPECT_EQ(report.removed, (std::set<std::string>{"/a", "/d"}));
    // Out of reach wins over a reported removal.
    EXPECT_EQ(report.heldBack, (std::map<std::string, HoldBack>{{"/b", HoldBack::outOfReach}, {"/c", HoldBack::refused}}));
    EXPECT_EQ(report.freedBytes, 100);  // "/d" has no known size

    PrivilegedRemovalReport silent({"/a", "/b"}, {"/b"}, false, {"/a"}, {{"/a", 100}});
    EXPECT_TRUE(silent.removed.empty());
    EXPECT_EQ(silent.heldBack, (std::map<std::string, HoldBack>{{"/a", HoldBack::noAnswer}, {"/b", HoldBack::outOfReach}}));
    EXPECT_EQ(silent.freedBytes, 0);
    EXPECT_EQ(PrivilegedRemovalReport::empty(), PrivilegedRemovalReport());
}

TEST(PrivilegedRemovalReportTest, SummaryNamesTheLargestReasonWithItsOwnCount) {
    struct Case {
        std::map<std::string, HoldBack> heldBack;
        std::optional<std::string> sentence;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt},
        {{{"/a", HoldBack::refused}}, "One item is still on your computer. Vantry's helper wouldn't remove it."},
        {{{"/a", HoldBack::refused}, {"/b", HoldBack::refused}, {"/c", HoldBack::refused},
          {"/d", HoldBack::outOfReach}, {"/e", HoldBack::outOfReach}, {"/f", HoldBack::outOfReach}},
         "3 items are still on your computer. The system keeps them somewhere Vantry has no way to remove from."},
        {{{"/a", HoldBack::stuck}, {"/b", HoldBack::stuck}, {"/c", HoldBack::noAnswer}},
         "2 items are still on your computer. They wouldn't move — something may have them open."},
        {{{"/a", HoldBack::helperOff}, {"/b", HoldBack::helperOff}},
         "2 items are still on your computer. Turn on Vantry's helper in Settings to remove them."},
        {{{"/a", HoldBack::noAnswer}}, "One item is still on your computer. Vantry's helper didn't answer."},
    };
    for (const auto& testCase : cases) {
        PrivilegedRemovalReport report;
        report.heldBack = testCase.heldBack;
        EXPECT_EQ(report.summary(), testCase.sentence);
    }
    EXPECT_EQ(enumFromRaw<HoldBack>("stuck"), HoldBack::stuck);
    EXPECT_EQ(enumFromRaw<HoldBack>("gone"), std::nullopt);
}

TEST(PrivilegedRemovalReportTest, TheHelpersAnswerReachesTheReport) {
    std::vector<PrivilegedRemovalResult> results{
        {"/a", true, std::nullopt, std::nullopt},
        {"/b", false, "The system refused the helper access to that location.", true},
        {"/c", false, "That item could not be removed.", std::nullopt},
    };
    auto report = PrivilegedRemovalReport::fromResults({"/a", "/b", "/c"}, {}, true, results, {{"/a", 10}});
    EXPECT_EQ(report.removed, (std::set<std::string>{"/a"}));
    EXPECT_EQ(report.heldBack, (std::map<std::string, HoldBack>{{"/b", HoldBack::outOfReach}, {"/c", HoldBack::refused}}));
    EXPECT_EQ(report.problems.at("/c"), "That item could not be removed.");
    EXPECT_EQ(report.problems.at("/b"), "The system refused the helper access to that location.");
    EXPECT_EQ(report.freedBytes, 10);

    // A helper that is off was never asked: the sentence says how to turn it on.
    auto off = PrivilegedRemovalReport::fromResults({"/a", "/b"}, {"/b"}, false, std::nullopt, {});
    EXPECT_EQ(off.heldBack, (std::map<std::string, HoldBack>{{"/a", HoldBack::helperOff}, {"/b", HoldBack::outOfReach}}));
    EXPECT_EQ(off.summary(), "One item is still on your computer. Turn on Vantry's helper in Settings to remove it.");

    auto silent = PrivilegedRemovalReport::fromResults({"/a"}, {}, true, std::nullopt, {});
    EXPECT_EQ(silent.summary(), "One item is still on your computer. Vantry's helper didn't answer.");
}

}  // namespace
}  // namespace privilegedRemovalReportTest
}  // namespace vantry
