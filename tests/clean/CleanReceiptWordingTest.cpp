#include "CleanFindings.h"

#include "clean/CleanReceiptWording.h"

#include <gtest/gtest.h>

#include <set>

namespace vantry {
namespace cleanReceiptWordingTest {
namespace {

using namespace CleanReceiptWording;
using enum CleanTarget;
using Reason = CleanFailureReason;

CleanReceipt receipt(CleanFreedBytes freed, CleanFreedBytes trashed = {}, bool stopped = false) {
    CleanReceipt made;
    made.freed = freed;
    made.trashed = trashed;
    made.wasStopped = stopped;
    return made;
}

std::vector<CleanFailure> failures(std::initializer_list<std::pair<Reason, int>> counts) {
    std::vector<CleanFailure> made;
    for (const auto& [reason, count] : counts) {
        for (int i = 0; i < count; ++i) made.push_back({"id", appCaches, "x", reason});
    }
    return made;
}

std::vector<std::string> ids(const std::vector<Qualifier>& qualifiers) {
    std::vector<std::string> made;
    for (const auto& qualifier : qualifiers) made.push_back(qualifier.id);
    return made;
}

TEST(CleanReceiptWordingTest, HeadlineByStopTotalAndEstimate) {
    struct Case {
        CleanReceipt receipt;
        std::string headline;
    };
    const Case cases[] = {
        {receipt({0, 0}, {0, 0}), "Nothing was removed."},  // never "Done" for nothing at all
        {receipt({0, 0}, {2'000'000, 0}), "Done"},           // all to the Trash: nothing freed yet
        {receipt({3'000'000, 0}), "3 MB freed"},
        {receipt({3'000'000, 0}, {0, 1}), "About 3 MB freed"},  // an estimate anywhere says "About"
        {receipt({1'000'000, 2'000'000}), "About 3 MB freed"},
        {receipt({0, 0}, {}, true), "Stopped. Nothing was removed."},
        {receipt({5'000'000, 0}, {}, true), "Stopped. 5 MB freed before you did."},
        {receipt({0, 5'000'000}, {}, true), "Stopped. About 5 MB freed before you did."},
    };
    for (const Case& c : cases) EXPECT_EQ(headline(c.receipt), c.headline);
}

TEST(CleanReceiptWordingTest, QualifiersInOrderWithTheirCounts) {
    auto stopped = receipt({1'000'000, 0}, {2'000'000, 500'000}, true);
    stopped.untouchedCount = 3;
    stopped.failures = failures({{Reason::neverRemoved, 1}, {Reason::inUse, 4}, {Reason::noAnswer, 2},
                                 {Reason::notPermitted, 4}});
    const auto lines = qualifiers(stopped);
    EXPECT_EQ(ids(lines), (std::vector<std::string>{"trashed", "untouched", "failure-inUse", "failure-notPermitted",
                                                    "other-failures"}));
    EXPECT_EQ(lines[0].text, "2.5 MB moved to the Trash. That space is freed when you empty the Trash.");
    EXPECT_EQ(lines[1].text, "3 things were left exactly as they were. The clean stopped before reaching them.");
    EXPECT_TRUE(lines[2].text.starts_with("4 things are still on your computer. "));
    EXPECT_EQ(lines[4].text, "3 more stayed for other reasons.");

    auto notStopped = receipt({1, 0});
    notStopped.untouchedCount = 2;  // only a stopped clean leaves things untouched
    notStopped.failures = failures({{Reason::inUse, 2}, {Reason::noAnswer, 1}, {Reason::neverRemoved, 1}});
    const auto three = qualifiers(notStopped);
    EXPECT_EQ(ids(three), (std::vector<std::string>{"failure-inUse", "failure-noAnswer", "other-failures"}));
    EXPECT_TRUE(three[1].text.starts_with("One thing is still on your computer. "));
    EXPECT_EQ(three[2].text, "One more stayed for a different reason.");
}

TEST(CleanReceiptWordingTest, TheSpaceMayShowLateOnlyBeyondATenthAndTheFloor) {
    auto made = [](std::int64_t freed, std::optional<std::int64_t> before, std::optional<std::int64_t> after) {
        auto r = receipt({freed, 0});
        r.freeSpaceBefore = before;
        r.freeSpaceAfter = after;
        return r;
    };
    EXPECT_TRUE(spaceMayShowLate(made(1'000'000'000, 0, 800'000'000)));
    EXPECT_FALSE(spaceMayShowLate(made(1'000'000'000, 0, 950'000'000)));
    EXPECT_FALSE(spaceMayShowLate(made(300'000'000, 0, 240'000'000)));  // 60 MB short, under the floor
    EXPECT_FALSE(spaceMayShowLate(made(1'000'000'000, std::nullopt, 0)));
    EXPECT_EQ(ids(qualifiers(made(1'000'000'000, 0, 800'000'000))), (std::vector<std::string>{"slow"}));
}

TEST(CleanReceiptWordingTest, LeftoverLinesNameTheTwoLargestThenTheRest) {
    const auto one = leftoverLines({test::finding(appCaches, "/c/a", 4'000)});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(remainingBytes({test::finding(appCaches, "/c/a", 4'000)}), 4'000);

    std::vector<CleanFinding> five{test::finding(appCaches, "/c/a", 1'000),
                                   test::finding(orphanedAppData, "/h/x/y/z/old", 9'000),
                                   test::finding(appCaches, "/c/b", 5'000), test::finding(appCaches, "/c/c", 2'000),
                                   test::finding(appCaches, "/c/d", -7)};
    const auto lines = leftoverLines(five);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (LeftoverLine{"orphanedAppData:/h/x/y/z/old", "y/z/old", "9 kB"}));
    EXPECT_EQ(lines[1].id, "appCaches:/c/b");
    EXPECT_EQ(lines[2], (LeftoverLine{"rest", "3 other things", "3 kB"}));  // a negative size counts as 0
}

TEST(CleanReceiptWordingTest, TheRestLineCountsTheOthersInTheirPluralForm) {
    const struct {
        int others;
        const char* name;  // empty: no rest line
    } cases[] = {{0, ""}, {1, "1 other thing"}, {2, "2 other things"}, {5, "5 other things"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.others);
        std::vector<CleanFinding> findings;
        for (int index = 0; index < c.others + 2; ++index)
            findings.push_back(test::finding(appCaches, "/c/" + std::to_string(index), 1'000 * (index + 1)));
        const auto lines = leftoverLines(findings);
        if (*c.name == 0) {
            EXPECT_EQ(lines.size(), 2u);
            continue;
        }
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2].name, c.name);
    }
}

TEST(CleanReceiptWordingTest, EveryTargetHasItsOwnComebackSentence) {
    std::set<std::string> sentences;
    for (CleanTarget target : allCases<CleanTarget>()) {
        const std::string sentence = comebackSentence(target);
        EXPECT_FALSE(sentence.empty()) << rawValue(target);
        sentences.insert(sentence);
    }
    EXPECT_EQ(sentences.size(), allCases<CleanTarget>().size());
}

}  // namespace
}  // namespace cleanReceiptWordingTest
}  // namespace vantry
