#include "disk/AdminRemoval.h"
#include "disk/HelperRemovalTally.h"
#include "privileged/PrivilegedRemoval.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace deleteRunOutcomeTest {
namespace {

PrivilegedRemovalResult removed(std::string path) { return {std::move(path), true, std::nullopt, std::nullopt}; }
PrivilegedRemovalResult declined(std::string path, std::optional<std::string> problem, std::optional<bool> bySystem) {
    return {std::move(path), false, std::move(problem), bySystem};
}

TEST(DeleteRunOutcomeTest, TheScreenPassesOnlyPlainPathsStrictlyInsideASystemCacheRoot) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"/Library/Caches/a", true},
        {"/Library/Caches/com.vendor/x/y.db", true},
        {"/System/Library/Caches/a", true},
        {"/var/folders/zz/T/a", true},
        {"/Library/Caches", false},             // the root itself
        {"/Library/CachesOld/a", false},        // a sibling named like a root
        {"/private/var/folders/zz/a", false},   // no root matches the /private spelling
        {"/Library/Caches/../Caches/a", false}, // a parent step
        {"/Library/Caches/./a", false},
        {"Library/Caches/a", false},            // not absolute
        {std::string("/Library/Caches/a\0b", 19), false},
        {"/home/ada/.cache/a", false},          // outside every root
    };
    for (const auto& [path, passes] : cases) EXPECT_EQ(AdminRemoval::mayAsk(path), passes) << path;
}

TEST(DeleteRunOutcomeTest, ALinkOrALinkAboveIsKeptBack) {
    test::TempFolder folder;
    std::string target = folder.mkdir("real");
    std::string link = folder.symlink("link", target);
    EXPECT_TRUE(PrivilegedRemoval::hasSymlinkedAncestor(link + "/a"));
    // Neither a link (below any root) nor a path through one is asked for.
    EXPECT_FALSE(AdminRemoval::mayAsk(link));
    EXPECT_FALSE(AdminRemoval::mayAsk(link + "/a"));
}

TEST(DeleteRunOutcomeTest, TheHelpersAnswerCountsEachSentPathOnce) {
    const std::vector<TrashCan::Blocked> sent{{"/Library/Caches/a", 100}, {"/Library/Caches/b", 50},
                                              {"/Library/Caches/a", 999}};
    auto tally = HelperRemovalTally::of(sent, {removed("/Library/Caches/a"), removed("/Library/Caches/a"),
                                               removed("/etc/passwd"), declined("/Library/Caches/b", "busy", true)});
    EXPECT_EQ(tally.removedPaths, std::vector<std::string>{"/Library/Caches/a"});
    EXPECT_EQ(tally.bytesRemoved, 100);  // the first bytes of a repeated path, once
    EXPECT_TRUE(tally.refusedByMacOS);
    EXPECT_EQ(tally.declined, std::vector<std::string>{"busy"});
    // An answer about a path never sent is ignored.
    EXPECT_EQ(tally.ignoredAnswers, 1);
}

TEST(DeleteRunOutcomeTest, OutcomesOfTheAdministratorPath) {
    const std::vector<TrashCan::Blocked> two{{"/Library/Caches/a", 10}, {"/Library/Caches/b", 20}};
    EXPECT_EQ(AdminRemoval::notApproved(3), (AdminRemovalOutcome{0, {}, 3, true, false, 0}));
    EXPECT_EQ(AdminRemoval::noneAsked(2), (AdminRemovalOutcome{0, {}, 2, false, false, 2}));
    // No answer: all still there; the ones sent are not "outside".
    EXPECT_EQ(AdminRemoval::afterHelper(3, two, std::nullopt), (AdminRemovalOutcome{0, {}, 3, false, false, 1}));
    EXPECT_EQ(AdminRemoval::afterHelper(2, two, std::vector{removed("/Library/Caches/a"), removed("/Library/Caches/b")}),
              (AdminRemovalOutcome{30, {"/Library/Caches/a", "/Library/Caches/b"}, 0, false, false, 0,
                                   {{"/Library/Caches/a", 10, 10}, {"/Library/Caches/b", 20, 20}}}));
    EXPECT_EQ(AdminRemoval::afterHelper(
                  2, two, std::vector{removed("/Library/Caches/a"), declined("/Library/Caches/b", std::nullopt, true)}),
              (AdminRemovalOutcome{10, {"/Library/Caches/a"}, 1, false, true, 0, {{"/Library/Caches/a", 10, 10}}}));
}

TEST(DeleteRunOutcomeTest, WhatTheHelperRemovedIsNoLongerAFailure) {
    RemovalProgress run;
    run.total = 4;
    run.removed = 1;
    run.bytesRemoved = 5;
    run.removedPaths = {"/h/x"};
    run.failures = {"/Library/Caches/a", "/h/locked", "/Library/Caches/b"};
    run.currentPath = "/Library/Caches/b";
    EXPECT_EQ(AdminRemoval::merged(run, 0, {}), run);

    auto merged = AdminRemoval::merged(run, 30, {"/Library/Caches/a", "/Library/Caches/b"});
    EXPECT_EQ(merged.removed, 3);
    EXPECT_EQ(merged.bytesRemoved, 35);
    EXPECT_EQ(merged.removedPaths, (std::vector<std::string>{"/h/x", "/Library/Caches/a", "/Library/Caches/b"}));
    EXPECT_EQ(merged.failures, std::vector<std::string>{"/h/locked"});
    EXPECT_EQ(merged.total, 4);
    EXPECT_EQ(merged.currentPath, "/Library/Caches/b");
}

TEST(DeleteRunOutcomeTest, TheNoticeTable) {
    struct Case {
        AdminRemovalOutcome outcome;
        std::optional<std::string> notice;
    };
    const std::vector<Case> cases{
        {{0, {}, 0, false, false, 0}, std::nullopt},
        {{0, {}, 1, false, true, 0},
         "1 item is protected by the system itself \u2014 Vantry tried as an administrator and was still refused."},
        {{0, {}, 2, true, true, 0},
         "2 items are protected by the system itself \u2014 Vantry tried as an administrator and was still refused."},
        {{0, {}, 1, true, false, 0},
         "1 item belongs to an administrator \u2014 approve Vantry's background helper and Vantry can remove it."},
        {{0, {}, 3, true, false, 0},
         "3 items belong to an administrator \u2014 approve Vantry's background helper and Vantry can remove them."},
        {{0, {}, 2, false, false, 1}, "2 items would not go. Something may still have them open."},
        {{0, {}, 1, false, false, 0}, "1 item would not go. Something may still have it open."},
        {{0, {}, 1, false, false, 1},
         "1 item sits outside the folders Vantry is allowed to clear as an administrator, so it stays where it is."},
        {{0, {}, 4, false, false, 4},
         "4 items sit outside the folders Vantry is allowed to clear as an administrator, so they stay where they are."},
    };
    for (const auto& testCase : cases) EXPECT_EQ(AdminRemoval::notice(testCase.outcome), testCase.notice);
}

}  // namespace
}  // namespace deleteRunOutcomeTest
}  // namespace vantry
