#include "CleanFindings.h"
#include "support/TestEnvironment.h"

#include "clean/CleanRemovalRun.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <map>

namespace vantry {
namespace cleanRemovalRunTest {
namespace {

using enum CleanTarget;
using test::finding;
using Funnel = DisposalFunnel;
using Target = PrivilegedRemoval::Target;

CleanDisposalOrder order(CleanTarget target, const std::string& path, std::int64_t bytes = 1'000) {
    return CleanDisposalOrder::forFinding(finding(target, path, bytes));
}

std::vector<CleanDisposalOrder> orders(int count) {
    std::vector<CleanDisposalOrder> made;
    for (int index = 0; index < count; ++index) made.push_back(order(appCaches, "/c/" + std::to_string(index)));
    return made;
}

Funnel::Disposal removed(std::int64_t bytes, Funnel::ByteBasis basis) { return {Funnel::Removed{bytes}, bytes, basis}; }
// Removed and read back lying in the Trash.
Funnel::Disposal trashedAway(std::int64_t bytes, Funnel::ByteBasis basis) {
    return {Funnel::Removed{bytes, Funnel::Departure::inTrash, Funnel::TrashEntry{"/t/files/x", "/t/info/x.trashinfo"}},
            bytes, basis};
}
Funnel::Disposal refusedBy(Funnel::Refusal refusal) { return {Funnel::Refused{refusal}, 0, Funnel::ByteBasis::unknown}; }
Funnel::Disposal failedWith(int error) {
    return {Funnel::Failed{FileWriteError::fromErrno(error, "/x")}, 0, Funnel::ByteBasis::unknown};
}
Funnel::Disposal gone() { return {Funnel::AlreadyGone{}, 0, Funnel::ByteBasis::unknown}; }

bool logged(const std::string& message) {
    for (const auto& record : Log::recent()) {
        if (record.message == message) return true;
    }
    return false;
}

TEST(CleanDisposalOrderTest, MadeFromAFinding) {
    auto found = finding(largeOldFiles, "/d/old.iso", 7'000);
    found.identity = FileIdentity{5, 9, std::nullopt, false};
    auto made = CleanDisposalOrder::forFinding(found);
    EXPECT_EQ(made.findingID, "largeOldFiles:/d/old.iso");
    EXPECT_EQ(made.displayName, "old.iso");
    EXPECT_EQ(made.request.lane, CleanDisposal::trash);
    EXPECT_EQ(made.request.expectedIdentity, found.identity);
    EXPECT_EQ(made.request.estimatedBytes, 7'000);
    EXPECT_EQ(made.request.provenance, Funnel::Provenance::yourFilesFinding);
    EXPECT_EQ(CleanDisposalOrder::forFinding(finding(appCaches, "/c/app")).request.provenance,
              Funnel::Provenance::vantryFinding);
    EXPECT_EQ(CleanDisposalOrder::forFinding(finding(purgeableSpace, "/")).request.lane, CleanDisposal::reportOnly);
}

TEST(CleanRemovalRunTest, BatchesOfThirtyTwo) {
    auto sizes = [](int count) {
        std::vector<std::size_t> result;
        for (const auto& batch : CleanRemovalRun::batches(orders(count))) result.push_back(batch.size());
        return result;
    };
    EXPECT_EQ(sizes(65), (std::vector<std::size_t>{32, 32, 1}));
    EXPECT_EQ(sizes(70), (std::vector<std::size_t>{32, 32, 6}));
    EXPECT_EQ(sizes(32), (std::vector<std::size_t>{32}));
    EXPECT_TRUE(sizes(0).empty());
}

TEST(CleanRemovalRunTest, TheLocalLaneStopsBeforeTheNextItem) {
    CleanStopFlag flag;
    flag.set();
    int calls = 0;
    std::vector<int> reports;
    auto none = CleanRemovalRun::disposeLocally(
        orders(4), flag, [&](int handled) { reports.push_back(handled); },
        [&](const Funnel::Request&) {
            ++calls;
            return gone();
        });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(reports, std::vector<int>{0});

    flag.clear();
    int handed = 0;
    auto five = CleanRemovalRun::disposeLocally(orders(32), flag, nullptr, [&](const Funnel::Request&) {
        if (++handed == 5) flag.set();  // asked while the fifth is being removed
        return gone();
    });
    EXPECT_EQ(five.size(), 5u);
}

TEST(CleanRemovalRunTest, ProgressAtTheFirstItemThenByTimeOrCountAndAtTheEnd) {
    CleanStopFlag flag;
    double clock = 0;
    std::vector<int> reports;
    auto dispositions = CleanRemovalRun::disposeLocally(
        orders(50), flag, [&](int handled) { reports.push_back(handled); },
        [&](const Funnel::Request& request) {
            // The tenth item is slow: the clock passes 0.1 s while it goes.
            if (request.path == "/c/9") clock += 0.25;
            return gone();
        },
        [&] { return clock; });
    EXPECT_EQ(dispositions.size(), 50u);
    EXPECT_EQ(reports, (std::vector<int>{1, 10, 42, 50}));  // the first, by time, 32 since the last, the end
}

TEST(CleanRemovalRunTest, TallyingLocalResults) {
    const std::vector<CleanDisposalOrder> batch{
        order(appCaches, "/c/file", 5'000), order(largeOldFiles, "/d/folder", 1'000'000),
        order(appLogs, "/l/unknown"),        order(crashReports, "/r/gone"),
        order(trash, "/t/locked"),           order(appCaches, "/c/locked"),
        order(appCaches, "/c/busy"),         order(savedWindowStates, "/s/changed"),
        order(appCaches, "/c/never-reached")};
    const std::vector<Funnel::Disposal> results{
        removed(4'096, Funnel::ByteBasis::measured), trashedAway(1'000'000, Funnel::ByteBasis::estimated),
        removed(0, Funnel::ByteBasis::unknown),      gone(),
        failedWith(EACCES),                          failedWith(EPERM),
        failedWith(EBUSY),                           refusedBy(Funnel::Refusal::identityChanged)};
    CleanTally tally;
    auto escalations = CleanRemovalRun::tallyBatch(batch, results, tally);
    ASSERT_EQ(escalations.size(), 1u);
    EXPECT_EQ(escalations[0].first, Target::trashItem);
    EXPECT_EQ(escalations[0].second.findingID, "trash:/t/locked");

    EXPECT_EQ(tally.freed, (CleanFreedBytes{4'096, 0}));
    EXPECT_EQ(tally.trashed, (CleanFreedBytes{0, 1'000'000}));
    EXPECT_EQ(tally.removedIDs, (std::set<std::string>{"appCaches:/c/file", "largeOldFiles:/d/folder",
                                                        "appLogs:/l/unknown", "crashReports:/r/gone"}));
    EXPECT_EQ(tally.targets, (std::set<CleanTarget>{appCaches, largeOldFiles, appLogs}));
    EXPECT_EQ(tally.sortedTargets(), (std::vector<CleanTarget>{appCaches, appLogs, largeOldFiles}));
    ASSERT_EQ(tally.failures.size(), 3u);
    EXPECT_EQ(tally.failures[0].reason, CleanFailureReason::notPermitted);
    EXPECT_EQ(tally.failures[1].reason, CleanFailureReason::inUse);
    EXPECT_EQ(tally.failures[2].reason, CleanFailureReason::changedSinceLookedAt);
    EXPECT_EQ(tally.attemptedCount, 7);  // the escalated and the unreached ones are not settled here
    EXPECT_EQ(tally.total(), 1'004'096);
}

// A clean's record counts files and folders as they were found, never the
// findings as files: a cache folder is one folder.
TEST(CleanRemovalRunTest, TheTallyCountsFilesAndFoldersNotFindings) {
    const auto folderOrder = [](CleanTarget target, const std::string& path) {
        CleanDisposalOrder made = order(target, path);
        FileIdentity identity;
        identity.isDirectory = true;
        identity.inode = 7;
        made.request.expectedIdentity = identity;
        return made;
    };
    const std::vector<CleanDisposalOrder> batch{order(appCaches, "/c/file"), folderOrder(appCaches, "/c/cache"),
                                                folderOrder(appCaches, "/c/other"), order(appCaches, "/c/stays")};
    const std::vector<Funnel::Disposal> results{removed(10, Funnel::ByteBasis::measured),
                                                removed(20, Funnel::ByteBasis::measured), gone(),
                                                failedWith(EACCES)};
    CleanTally tally;
    (void)CleanRemovalRun::tallyBatch(batch, results, tally);
    EXPECT_EQ(tally.removedIDs.size(), 3u);
    EXPECT_EQ(tally.removedFiles(), 1);
    EXPECT_EQ(tally.removedFolders, 2);
    // A finding counted once, however often it is tallied.
    tally.recordRemovedAtEstimate(batch[1]);
    EXPECT_EQ(tally.removedFolders, 2);
}

// A failure is said as what it was: the disk refusing is not something
// holding the item, and Linux lets a file in use be removed anyway.
TEST(CleanRemovalRunTest, EveryFailureHasTheReasonOfWhatHappened) {
    using F = CleanFailureReason;
    const std::pair<int, F> table[] = {{EACCES, F::notPermitted}, {EPERM, F::notPermitted},
                                       {EXDEV, F::holdsMountPoint}, {EROFS, F::diskRefused},
                                       {ENOSPC, F::diskRefused},   {EDQUOT, F::diskRefused},
                                       {EIO, F::diskRefused},      {EBUSY, F::inUse},
                                       {ETXTBSY, F::inUse},        {ENOTEMPTY, F::inUse}};
    for (const auto& [error, reason] : table) {
        EXPECT_EQ(CleanTally::reason(FileWriteError::fromErrno(error, "/c/x")), reason) << error;
    }
    EXPECT_EQ(explanation(F::diskRefused),
              "The disk it's on couldn't make the change. It may be read-only, full or failing; check the disk, then "
              "try again.");
}

TEST(CleanRemovalRunTest, EveryRefusalHasItsReason) {
    using R = Funnel::Refusal;
    using F = CleanFailureReason;
    const std::pair<R, F> table[] = {{R::laneNeverDeletes, F::neverRemoved},
                                     {R::protectedStructure, F::macOSNeedsIt},
                                     {R::identityChanged, F::changedSinceLookedAt},
                                     {R::noConstantRoot, F::couldNotBeSure},
                                     {R::escapedItsRoot, F::movedWhileWorking}};
    for (const auto& [refusal, reason] : table) EXPECT_EQ(CleanTally::reason(refusal), reason);
}

// The helper lane's two ends, around a reply the test makes up.
class HelperBatchTest : public ::testing::Test {
protected:
    HelperBatchTest() { Log::clearRecent(); }

    std::vector<std::string> screen(const std::vector<CleanDisposalOrder>& batch, bool approved = true) {
        return CleanRemovalRun::screenForHelper(
            batch, Target::systemCache, approved,
            [this](const std::vector<std::string>& sent, Target) {
                PrivilegedRemoval::Verdict verdict;
                for (const auto& path : sent) {
                    auto& list = refuse.contains(path) ? verdict.refused : verdict.allowed;
                    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
                }
                return verdict;
            },
            tally);
    }
    void settle(const std::vector<CleanDisposalOrder>& batch, const std::vector<std::string>& allowed,
                const CleanRemovalRun::Reply& reply) {
        CleanRemovalRun::settleHelperReply(batch, Target::systemCache, allowed, reply,
                                           [this](const std::string& path) { return present.contains(path); }, tally);
    }
    std::map<CleanFailureReason, int> reasons() const {
        std::map<CleanFailureReason, int> counts;
        for (const auto& failure : tally.failures) ++counts[failure.reason];
        return counts;
    }

    std::set<std::string> refuse;
    std::set<std::string> present;
    CleanTally tally;
};

TEST_F(HelperBatchTest, WithoutApprovalEveryOrderNeedsPermissionAndNothingIsSent) {
    auto batch = std::vector{order(systemCaches, "/Library/Caches/a"), order(systemCaches, "/Library/Caches/b")};
    EXPECT_TRUE(screen(batch, false).empty());
    EXPECT_EQ(reasons(), (std::map<CleanFailureReason, int>{{CleanFailureReason::needsYourPermission, 2}}));
    EXPECT_EQ(tally.attemptedCount, 2);
    EXPECT_TRUE(logged("daemon batch systemCache failed: helper not approved"));
}

TEST_F(HelperBatchTest, ThePreScreenRefusesAndSharedPathsAreSentOnce) {
    refuse = {"/etc/passwd"};
    auto batch = std::vector{order(systemCaches, "/Library/Caches/a", 52'000'000),
                             order(systemLogs, "/Library/Caches/a", 52'000'000), order(systemCaches, "/etc/passwd")};
    auto allowed = screen(batch);
    EXPECT_EQ(allowed, std::vector<std::string>{"/Library/Caches/a"});
    EXPECT_EQ(reasons(), (std::map<CleanFailureReason, int>{{CleanFailureReason::notPermitted, 1}}));

    // One result settles both orders of the path; a repeat and a stranger change nothing.
    settle(batch, allowed,
           std::vector<PrivilegedRemovalResult>{{"/Library/Caches/a", true, std::nullopt, std::nullopt},
                                                {"/Library/Caches/a", false, "again", std::nullopt},
                                                {"/Library/Caches/elsewhere", true, std::nullopt, std::nullopt}});
    EXPECT_EQ(tally.removedIDs, (std::set<std::string>{"systemCaches:/Library/Caches/a", "systemLogs:/Library/Caches/a"}));
    EXPECT_EQ(tally.freed, (CleanFreedBytes{0, 104'000'000}));  // only ever the scan's estimate
    EXPECT_EQ(tally.attemptedCount, 3);
    EXPECT_EQ(tally.failures.size(), 1u);
}

// The app's own screen before a helper call ends in the funnel's last line:
// a path the helper's rules would take is still never sent when it lies in
// what is always protected.
TEST_F(HelperBatchTest, WhatIsAlwaysProtectedIsNeverHandedToTheHelper) {
    test::TempFolder folder;
    Places::Sources sources;
    sources.home = folder.mkdir("homes/ada");
    sources.systemRoot = folder.mkdir("root");
    sources.uid = ::getuid();
    const Places places(sources);
    const auto funnel = Funnel::Context::forPlaces(places);
    EXPECT_TRUE(PrivilegedRemoval::isAllowed("/System/Library/Caches/com.example.tool", Target::systemCache, std::nullopt));
    auto batch = std::vector{order(systemCaches, "/System/Library/Caches/com.example.tool"),
                             order(systemCaches, "/Library/Caches/com.example.tool"), order(systemCaches, "/etc/passwd")};
    auto allowed = CleanRemovalRun::screenForHelper(
        batch, Target::systemCache, true,
        [&](const std::vector<std::string>& paths, Target target) {
            return CleanRemovalRun::helperPreScreen(paths, target, funnel);
        },
        tally);
    EXPECT_EQ(allowed, std::vector<std::string>{"/Library/Caches/com.example.tool"});
    EXPECT_EQ(reasons(), (std::map<CleanFailureReason, int>{{CleanFailureReason::notPermitted, 2}}));
    EXPECT_TRUE(logged("daemon batch systemCache pre-screen refused <private>"));
}

TEST_F(HelperBatchTest, RefusalsAndPathsTheReplyLeavesOut) {
    auto batch = std::vector{order(systemCaches, "/c/a"), order(systemCaches, "/c/b"), order(systemCaches, "/c/c"),
                             order(systemCaches, "/c/d")};
    auto allowed = screen(batch);
    present = {"/c/c"};  // /c/d is gone although nobody said so
    settle(batch, allowed,
           std::vector<PrivilegedRemovalResult>{{"/c/a", true, std::nullopt, std::nullopt},
                                                {"/c/b", false, std::nullopt, std::nullopt}});
    EXPECT_EQ(tally.removedIDs, (std::set<std::string>{"systemCaches:/c/a", "systemCaches:/c/d"}));
    ASSERT_EQ(tally.failures.size(), 2u);
    EXPECT_EQ(tally.failures[0].reason, CleanFailureReason::notPermitted);
    EXPECT_EQ(tally.failures[1].findingID, "systemCaches:/c/c");
    EXPECT_EQ(tally.failures[1].reason, CleanFailureReason::noAnswer);
    EXPECT_EQ(tally.attemptedCount, 4);
    EXPECT_TRUE(logged("daemon refused systemCache removal: unspecified"));
    EXPECT_TRUE(logged("daemon batch systemCache never answered about <private>"));
}

TEST_F(HelperBatchTest, NoReplyLooksAtEachSentPath) {
    auto batch = std::vector{order(systemCaches, "/c/gone", 700), order(systemCaches, "/c/still")};
    auto allowed = screen(batch);
    present = {"/c/still"};
    settle(batch, allowed, std::nullopt);
    EXPECT_EQ(tally.removedIDs, std::set<std::string>{"systemCaches:/c/gone"});
    EXPECT_EQ(tally.freed, (CleanFreedBytes{0, 700}));
    EXPECT_EQ(reasons(), (std::map<CleanFailureReason, int>{{CleanFailureReason::noAnswer, 1}}));
    EXPECT_TRUE(logged("daemon batch systemCache got no reply; 1 findings failed"));
    EXPECT_TRUE(logged("daemon batch systemCache: 1 sent items are gone all the same"));
}

TEST(CleanRemovalRunTest, TheFreeSpaceLine) {
    Log::clearRecent();
    CleanReceipt receipt;
    receipt.freed = {1'000'000'000, 0};
    receipt.freeSpaceBefore = 0;
    receipt.freeSpaceAfter = 950'000'000;
    CleanRemovalRun::logSpaceCheck(receipt);
    EXPECT_TRUE(logged("free-space check: the disk moved by 950000000 bytes, which covers the 1000000000 claimed"));
    receipt.freeSpaceAfter = 800'000'000;
    CleanRemovalRun::logSpaceCheck(receipt);
    EXPECT_TRUE(logged("free-space check: the disk moved by 800000000 bytes against 1000000000 claimed \u2014 a local "
                       "snapshot or another process writing can both do this; the claim is what was removed, and it "
                       "stands"));
    receipt.freeSpaceAfter.reset();
    CleanRemovalRun::logSpaceCheck(receipt);
    EXPECT_TRUE(logged("free-space check skipped: the volume did not report POSIX free space"));
    test::TempFolder folder;
    EXPECT_TRUE(CleanRemovalRun::existsWithoutFollowing(folder.symlink("dangling", "/nowhere/at/all")));
    EXPECT_FALSE(CleanRemovalRun::existsWithoutFollowing(folder / "missing"));
}

}  // namespace
}  // namespace cleanRemovalRunTest
}  // namespace vantry
