#include "CleanServiceFixture.h"

namespace vantry {
namespace cleanServiceTest {
namespace {

// The fakes and the fixture, with the names they use.
using namespace cleanservicetest;

// MARK: - Scan

TEST_F(CleanServiceTest, AScanLoadsTheReview) {
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 3, 1'000'000));
    use(iosDeviceBackups, {finding(iosDeviceBackups, homeDirectory + "/Backup/phone", 5'000'000'000)});
    QSignalSpy stages(&service(), &CleanService::stageChanged);
    service().startScan();
    EXPECT_EQ(service().stage(), CleanStage::looking);
    EXPECT_TRUE(logged("clean scan started (fda: true, helper: false)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isScanning(); }, 30'000));
    ASSERT_TRUE(service().snapshot());
    EXPECT_EQ(service().snapshot()->findings.size(), 4u);
    EXPECT_EQ(service().stage(), CleanStage::review);
    EXPECT_EQ(service().scanProgress(), std::nullopt);
    EXPECT_EQ(service().review().plan(), (CleanPlan{3'000'000, 0, 3}));
    EXPECT_EQ(stages.count(), 2);
    EXPECT_TRUE(service().isHydrated());
    EXPECT_EQ(service().snapshotComparisons(),
              (std::vector<CleanComparison>{{CleanComparison::PercentOfThisMac{100}}, {CleanComparison::Photos{1'429}}}));

    service().reveal(service().snapshot()->findings[0]);
    EXPECT_EQ(revealed, std::vector<std::string>{homeDirectory + "/.cache/0"});
    EXPECT_TRUE(toasts.empty()) << "shown: nothing to say";
    // With no file manager the row's reveal says why rather than nothing.
    revealAnswer = Outcome::missing("a file manager");
    service().reveal(service().snapshot()->findings[0]);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], (test::RecordedToast{"A file manager is missing, so nothing was shown.", ToastStyle::error,
                                               "exclamationmark.triangle"}));
}

TEST_F(CleanServiceTest, AStoppedScanShowsNothing) {
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 2, 10));
    use(appLogs, {}, true);
    service().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *runs[appLogs] > 0; }, 30'000));
    // While a scan runs a clean does not start.
    auto refused = service().clean({finding(appCaches, homeDirectory + "/.cache/0")});
    EXPECT_FALSE(service().isCleaning());
    service().stopScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isScanning(); }, 30'000));
    EXPECT_EQ(service().snapshot(), std::nullopt);
    EXPECT_EQ(service().scanProgress(), std::nullopt);
    EXPECT_EQ(service().stage(), CleanStage::invitation);
    EXPECT_TRUE(logged("clean scan stopped \u2014 a stopped look shows nothing"));
    EXPECT_TRUE(disposed.empty());
}

TEST_F(CleanServiceTest, ANewScanFromTheReceiptClearsItAndTheTicks) {
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 2, 10));
    scan();
    const auto second = service().snapshot()->findings[1];
    clean({service().snapshot()->findings[0]});
    ASSERT_TRUE(service().lastReceipt());
    EXPECT_EQ(service().stage(), CleanStage::receipt);
    service().review().toggle(second);
    EXPECT_FALSE(service().review().selection.unticked.empty());
    service().startScan();
    EXPECT_EQ(service().lastReceipt(), std::nullopt);
    EXPECT_EQ(service().review().selection, CleanSelection{});
    EXPECT_EQ(service().stage(), CleanStage::looking);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isScanning(); }, 30'000));
    EXPECT_TRUE(service().review().rowWithID(second.id())->isSelected);
}

// MARK: - Clean

TEST_F(CleanServiceTest, ACleanRemovesInBatchesAndEndsInAReceiptAndARecord) {
    auto caches = many(appCaches, homeDirectory + "/.cache", 70, 1'000);
    outcomes[homeDirectory + "/.cache/3"] = {Funnel::Failed{FileWriteError::fromErrno(EBUSY, "x")}, 0, Funnel::ByteBasis::unknown};
    outcomes[homeDirectory + "/.cache/4"] = {Funnel::AlreadyGone{}, 0, Funnel::ByteBasis::unknown};
    use(appCaches, caches);
    use(largeOldFiles, {finding(largeOldFiles, homeDirectory + "/Movies/old.mov", 9'000'000)});
    use(aiToolCaches, {finding(aiToolCaches, homeDirectory + "/.ollama/logs", 500)});
    scan();
    auto& review = service().review();
    review.toggle(service().snapshot()->findings[70]);  // the movie, which starts unticked
    freeSpace = 5'000'000;
    onFreeSpace = [this] { freeSpace = *freeSpace + 9'000'000; };  // after: the movie's bytes are not free yet
    QSignalSpy counts(&service(), &CleanService::cleanedCountChanged);
    cleanApproved();

    EXPECT_EQ(disposed.size(), 72u);
    EXPECT_EQ(service().cleanTotal(), 72);
    EXPECT_EQ(service().cleanedCount(), 72);
    EXPECT_GE(counts.count(), 3);  // at least once a batch
    ASSERT_TRUE(service().lastReceipt());
    const auto& receipt = *service().lastReceipt();
    EXPECT_EQ(receipt.itemCount, 71);
    EXPECT_EQ(receipt.freed, (CleanFreedBytes{68'500, 0}));
    EXPECT_EQ(receipt.trashed, (CleanFreedBytes{9'000'000, 0}));
    ASSERT_EQ(receipt.failures.size(), 1u);
    EXPECT_EQ(receipt.failures[0].reason, CleanFailureReason::inUse);
    EXPECT_FALSE(receipt.wasStopped);
    EXPECT_EQ(receipt.untouchedCount, 0);
    EXPECT_EQ(receipt.freeSpaceBefore, 14'000'000);
    EXPECT_EQ(receipt.freeSpaceAfter, 23'000'000);
    EXPECT_EQ(service().stage(), CleanStage::receipt);
    EXPECT_FALSE(service().isCleaning());
    EXPECT_EQ(service().freedSoFar(), 9'068'500);
    EXPECT_GE(refreshes, 1);

    // Only what stayed remains to review, ticked as suggested again.
    ASSERT_TRUE(service().snapshot());
    ASSERT_EQ(service().snapshot()->findings.size(), 1u);
    EXPECT_EQ(service().snapshot()->findings[0].path, homeDirectory + "/.cache/3");
    EXPECT_EQ(review.selection, CleanSelection{});

    auto history = ledgers->history();
    ASSERT_EQ(history.size(), 1u);
    // Freed is what left the disk; the movie in the Trash is recorded apart.
    EXPECT_EQ(history[0].bytesRemoved, 68'500);
    EXPECT_EQ(history[0].bytesTrashed, 9'000'000);
    EXPECT_EQ(history[0].fileCount, 71);
    EXPECT_EQ(history[0].cleanTargets, (std::vector<CleanTarget>{aiToolCaches, appCaches, largeOldFiles}));
    EXPECT_EQ(service().history().records, history);
    EXPECT_TRUE(logged("clean finished (stopped: false): 71 removed, 1 stayed, 0 untouched, 68500 bytes freed (68500 "
                       "measured), 9000000 bytes to the Trash"));
    service().dismissReceipt();
    EXPECT_EQ(service().stage(), CleanStage::review);
}

TEST_F(CleanServiceTest, AStopBeforeTheFirstBatchRemovesNothingAndIsStillRecorded) {
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 5, 1'000));
    scan();
    onFreeSpace = [this] { service().stopClean(); };
    cleanApproved();
    ASSERT_TRUE(service().lastReceipt());
    const auto& receipt = *service().lastReceipt();
    EXPECT_TRUE(receipt.wasStopped);
    EXPECT_EQ(receipt.itemCount, 0);
    EXPECT_TRUE(receipt.failures.empty());
    EXPECT_EQ(receipt.untouchedCount, 5);
    EXPECT_TRUE(disposed.empty());
    auto history = ledgers->history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].bytesRemoved, 0);
    EXPECT_TRUE(history[0].cleanTargets.empty());
    EXPECT_TRUE(logged("clean stopping \u2014 what has already gone is counted"));
}

TEST_F(CleanServiceTest, AStopInTheLastLocalBatchSendsNothingToTheHelper) {
    approved = true;
    use(trash, {finding(trash, homeDirectory + "/.local/share/Trash/files/locked")});
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 2, 1'000));
    use(systemCaches, {finding(systemCaches, "/var/cache/x")});
    scan();
    auto approvedFindings = service().snapshot()->findings;
    ASSERT_EQ(approvedFindings.size(), 4u);
    outcomes[homeDirectory + "/.local/share/Trash/files/locked"] = {Funnel::Failed{FileWriteError::fromErrno(EACCES, "x")}, 0,
                                                             Funnel::ByteBasis::unknown};
    // Asked while the first cache is being removed: the flag is all the lane reads.
    hooks[homeDirectory + "/.cache/0"] = [this] { service_->stopClean(); };
    clean(approvedFindings);
    EXPECT_TRUE(remover.calls.empty());
    const auto& receipt = *service().lastReceipt();
    EXPECT_TRUE(receipt.wasStopped);
    EXPECT_EQ(receipt.itemCount, 1);
    // The escalated Trash item, the second cache and the system cache were never settled.
    EXPECT_EQ(receipt.untouchedCount, 3);
    EXPECT_TRUE(receipt.failures.empty());
}

TEST_F(CleanServiceTest, WhatNeedsRootGoesToTheHelperOneTargetAtATime) {
    approved = true;
    use(trash, {finding(trash, homeDirectory + "/.local/share/Trash/files/locked", 300)});
    use(appCaches, {finding(appCaches, homeDirectory + "/.cache/a", 1'000)});
    use(systemCaches, {finding(systemCaches, "/var/cache/a", 52'000'000), finding(systemCaches, "/var/cache/b", 10)});
    use(systemLogs, {finding(systemLogs, "/var/log/old.1", 7)});
    outcomes[homeDirectory + "/.local/share/Trash/files/locked"] = {Funnel::Failed{FileWriteError::fromErrno(EPERM, "x")}, 0,
                                                             Funnel::ByteBasis::unknown};
    scan();
    clean(service().snapshot()->findings);  // the Trash item ticked by hand

    ASSERT_EQ(remover.calls.size(), 3u);
    EXPECT_EQ(remover.calls[0].first, Target::trashItem);
    EXPECT_EQ(remover.calls[1].first, Target::systemCache);
    EXPECT_EQ(remover.calls[1].second, (std::vector<std::string>{"/var/cache/a", "/var/cache/b"}));
    EXPECT_EQ(remover.calls[2].first, Target::systemLogs);
    const auto& receipt = *service().lastReceipt();
    EXPECT_EQ(receipt.itemCount, 5);
    EXPECT_EQ(receipt.freed, (CleanFreedBytes{1'000, 52'000'317}));
    EXPECT_EQ(service().cleanedCount(), service().cleanTotal());
    // The helper never ran for the disposals the app made itself.
    EXPECT_EQ(disposed.size(), 2u);
}

TEST_F(CleanServiceTest, AHelperThatIsNotApprovedLeavesTheSystemFindingsWaitingForPermission) {
    approved = true;
    use(systemLogs, {finding(systemLogs, "/var/log/a", 7), finding(systemLogs, "/var/log/b", 7)});
    scan();
    approved = false;  // waiting for the user's approval again
    cleanApproved();
    EXPECT_TRUE(remover.calls.empty());
    const auto& receipt = *service().lastReceipt();
    ASSERT_EQ(receipt.failures.size(), 2u);
    EXPECT_EQ(receipt.failuresFor(CleanFailureReason::needsYourPermission).size(), 2u);
    EXPECT_EQ(receipt.untouchedCount, 0);
    EXPECT_TRUE(logged("daemon batch systemLogs failed: helper not approved"));
}

TEST_F(CleanServiceTest, AHelperThatNeverAnswersLeavesWhatIsThereAsNoAnswer) {
    approved = true;
    use(systemCaches, {finding(systemCaches, "/var/cache/a", 100)});
    scan();
    remover.answer = [](const std::vector<std::string>&) { return CleanRemovalRun::Reply(); };
    cleanApproved();
    const auto& receipt = *service().lastReceipt();
    ASSERT_EQ(receipt.failures.size(), 1u);
    EXPECT_EQ(receipt.failures[0].reason, CleanFailureReason::noAnswer);
}

TEST_F(CleanServiceTest, ProgressAndTheDiskRefreshThrottle) {
    QSignalSpy freed(&service(), &CleanService::freedSoFarChanged);
    service().noteFreed(-5, now, false);
    EXPECT_EQ(service().freedSoFar(), 0);
    EXPECT_EQ(freed.count(), 0);
    EXPECT_EQ(refreshes, 1);
    service().noteFreed(10, now + milliseconds(500), false);
    EXPECT_EQ(refreshes, 1);
    service().noteFreed(10, now + milliseconds(500), true);
    EXPECT_EQ(refreshes, 2);
    service().noteFreed(20, now + milliseconds(400), false);  // earlier than the last refresh
    EXPECT_EQ(refreshes, 2);
    service().noteFreed(20, now + milliseconds(1'250), false);
    EXPECT_EQ(refreshes, 3);
    service().advanceCleanedCount(5);
    service().advanceCleanedCount(3);
    EXPECT_EQ(service().cleanedCount(), 5);
}

// MARK: - Keep list and ledgers

TEST_F(CleanServiceTest, KeepingRemovesExactlyThoseFindingsFromTheReview) {
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 3, 10));
    use(appLogs, {finding(appLogs, homeDirectory + "/.local/state/log")});
    scan();
    const auto findings = service().snapshot()->findings;
    service().keepAlways({findings[1], findings[3]});
    EXPECT_EQ(service().snapshot()->findings, (std::vector<CleanFinding>{findings[0], findings[2]}));
    EXPECT_TRUE(service().keepList().contains(homeDirectory + "/.cache/1"));
    EXPECT_TRUE(ledgers->keepList().contains(homeDirectory + "/.local/state/log"));
    EXPECT_TRUE(logged("kept always: 2 from appCaches"));

    service().offerAgain(homeDirectory + "/.cache/1/inside");
    EXPECT_TRUE(service().keepList().contains(homeDirectory + "/.cache/1"));
    EXPECT_TRUE(logged("offered again: one kept item"));
    service().offerAgain(homeDirectory + "/.cache/1");
    EXPECT_FALSE(ledgers->keepList().contains(homeDirectory + "/.cache/1"));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(CleanServiceTest, AFullKeepListRefusesWithAMessageAndTheFindingStays) {
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < CleanKeepList::kCapacity; ++index) paths.push_back("/kept/" + std::to_string(index));
    ledgers->keep(paths);
    use(appCaches, {finding(appCaches, homeDirectory + "/.cache/new")});
    scan();
    service().keepAlways(service().snapshot()->findings);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, keepListFullMessage());
    EXPECT_EQ(toasts[0].style, ToastStyle::error);
    EXPECT_EQ(service().snapshot()->findings.size(), 1u);
    EXPECT_EQ(service().keepList().count(), CleanKeepList::kCapacity);
    EXPECT_TRUE(service().keepList().contains("/kept/0"));
}

TEST_F(CleanServiceTest, ALateHydrationNeverReplacesWhatIsHeld) {
    ledgers->keep({"/stored"});
    CleanLedgers held;
    held.keep.insert("/held");
    held.diskCapacityBytes = 7;
    service().hydrate(held);
    run(service().hydrate());
    EXPECT_TRUE(service().keepList().contains("/held"));
    EXPECT_FALSE(service().keepList().contains("/stored"));
    EXPECT_EQ(service().diskCapacityBytes(), 7);
}

TEST_F(CleanServiceTest, HydrationLoadsTheLedgersOffTheMainThread) {
    ledgers->keep({"/stored"});
    ledgers->appendHistory(CleanRecord{UUID::random(), now, 5, 1, {}, {appCaches}, {}});
    run(service().hydrate());
    EXPECT_TRUE(service().isHydrated());
    EXPECT_TRUE(service().keepList().contains("/stored"));
    EXPECT_EQ(service().history().records.size(), 1u);
    EXPECT_EQ(service().diskCapacityBytes(), 4'000'000'000);
    ledgers->appendHistory(CleanRecord{UUID::random(), now, 6, 1, {}, {appCaches}, {}});
    service().reloadHistory();
    EXPECT_EQ(service().history().records.size(), 2u);
}

}  // namespace
}  // namespace cleanServiceTest
}  // namespace vantry
