#include "CleanFindings.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include "clean/CleanLedgerStore.h"
#include "clean/SmartPlungePolicy.h"
#include "clean/services/CleanService.h"
#include "helper/services/PrivilegedRemoving.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "platform/PreferenceDomain.h"
#include "platform/qt/UserNotifications.h"
#include "removal/DisposalFunnel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

namespace vantry {
namespace {

using enum CleanTarget;
using namespace std::chrono;
using test::finding;
using Funnel = DisposalFunnel;
using Target = PrivilegedRemoval::Target;

// A detector that answers fixed findings, or (blocking) waits for the stop.
class FakeDetector final : public CleanDetecting {
public:
    FakeDetector(CleanTarget target, std::vector<CleanFinding> findings, std::shared_ptr<std::atomic<int>> runs,
                 bool blocks = false)
        : target_(target), findings_(std::move(findings)), runs_(std::move(runs)), blocks_(blocks) {}
    CleanTarget target() const override { return target_; }
    CleanDetection detect(const CleanScanContext&, std::stop_token stop) const override {
        ++*runs_;
        if (blocks_) {
            while (!stop.stop_requested()) std::this_thread::sleep_for(milliseconds(2));
            return std::unexpected(CleanDetectorError::cancelled());
        }
        return findings_;
    }

private:
    CleanTarget target_;
    std::vector<CleanFinding> findings_;
    std::shared_ptr<std::atomic<int>> runs_;
    bool blocks_;
};

// A detector that answers fixed findings after running a hook, as if the
// user did something while the scan looked.
class LookingDetector final : public CleanDetecting {
public:
    LookingDetector(CleanTarget target, std::vector<CleanFinding> findings, std::function<void()> whileLooking)
        : target_(target), findings_(std::move(findings)), whileLooking_(std::move(whileLooking)) {}
    CleanTarget target() const override { return target_; }
    CleanDetection detect(const CleanScanContext&, std::stop_token) const override {
        whileLooking_();
        return findings_;
    }

private:
    CleanTarget target_;
    std::vector<CleanFinding> findings_;
    std::function<void()> whileLooking_;
};

// The helper as the clean sees it: it records each call and answers what the
// test decides.
class FakeRemover final : public PrivilegedRemoving {
public:
    std::vector<std::pair<Target, std::vector<std::string>>> calls;
    std::function<CleanRemovalRun::Reply(const std::vector<std::string>&)> answer =
        [](const std::vector<std::string>& paths) {
            std::vector<PrivilegedRemovalResult> results;
            for (const auto& path : paths) results.push_back({path, true, std::nullopt, std::nullopt});
            return CleanRemovalRun::Reply(results);
        };

    QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> removeViaHelper(std::vector<std::string> paths,
                                                                                     Target target) override {
        calls.emplace_back(target, paths);
        co_return answer(paths);
    }
};

class FakeNotifications final : public UserNotifying {
public:
    bool available = true;
    std::vector<std::array<QString, 3>> posts;
    void post(const QString& title, const QString& body, const QString& identifier) override {
        posts.push_back({title, body, identifier});
    }
    void requestAuthorization() override {}
    bool isAvailable() const override { return available; }
};

class CleanServiceTest : public ::testing::Test {
protected:
    CleanServiceTest() {
        test::ensureApp();
        domain = std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.cleanservicetest." + std::to_string(++serial));
        domain->removeAll();
        ledgers = std::make_shared<CleanLedgerStore>(domain, [] { return std::int64_t{4'000'000'000}; });
        Log::clearRecent();
    }

    // The service over the fakes; the detectors are those of `fleet` at the time of each scan.
    CleanService& service() {
        if (!service_) {
            CleanServiceParts parts;
            parts.installedBundleIDs = [] { return std::optional<std::set<std::string>>(); };
            parts.privilegedRemover = &remover;
            parts.helperApproved = [this] { return approved; };
            parts.refreshDiskSpace = [this] { ++refreshes; };
            parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
                toasts.push_back({text, style, std::move(icon)});
            };
            parts.ledgers = ledgers;
            parts.notifications = notifications;
            parts.reveal = [this](const std::string& path) { revealed.push_back(path); };
            parts.detectors = [this] { return fleet; };
            parts.runningBundleIDs = [] { return std::optional<std::set<std::string>>(); };
            parts.readsOtherAppData = [] { return true; };
            parts.dispose = [this](const Funnel::Request& request) { return dispose(request); };
            parts.helperScreen = [](const std::vector<std::string>& paths, Target) {
                PrivilegedRemoval::Verdict verdict;
                for (const auto& path : paths) {
                    if (std::find(verdict.allowed.begin(), verdict.allowed.end(), path) == verdict.allowed.end())
                        verdict.allowed.push_back(path);
                }
                return verdict;
            };
            parts.exists = [](const std::string&) { return true; };
            parts.freeSpace = [this]() -> std::optional<std::int64_t> {
                if (onFreeSpace) onFreeSpace();
                return freeSpace;
            };
            parts.now = [this] { return now; };
            parts.homeDirectory = homeDirectory;
            service_ = std::make_unique<CleanService>(std::move(parts));
        }
        return *service_;
    }

    // Removed at the scan's size (measured) unless the test says otherwise, or
    // given to the real funnel when there is one.
    Funnel::Disposal dispose(const Funnel::Request& request) {
        std::lock_guard lock(mutex);
        disposed.push_back(request.path);
        if (auto hook = hooks.find(request.path); hook != hooks.end()) hook->second();
        if (auto found = outcomes.find(request.path); found != outcomes.end()) return found->second;
        if (funnel) return Funnel::dispose(request, *funnel);
        // As the funnel reads it back: the Trash lane's items lie in the Trash.
        const auto bytes = request.estimatedBytes.value_or(0);
        if (request.lane == CleanDisposal::trash) {
            return {Funnel::Removed{bytes, Funnel::Departure::inTrash,
                                    Funnel::TrashEntry{"/home/ann/.local/share/Trash/files/x", ""}},
                    bytes, Funnel::ByteBasis::measured};
        }
        return {Funnel::Removed{bytes}, bytes, Funnel::ByteBasis::measured};
    }

    void use(CleanTarget target, std::vector<CleanFinding> findings, bool blocks = false) {
        fleet.push_back(std::make_shared<FakeDetector>(target, std::move(findings), runs[target], blocks));
    }
    void scan() {
        service().startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isScanning(); }, 30'000));
    }
    void clean(std::vector<CleanFinding> approved) {
        auto task = service().clean(std::move(approved));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isCleaning(); }, 30'000));
    }
    void cleanApproved() { clean(service().review().approvedFindings()); }
    void run(QCoro::Task<> task) {
        bool done = false;
        auto watch = [](QCoro::Task<> inner, bool& finished) -> QCoro::Task<> {
            co_await inner;
            finished = true;
        };
        auto watched = watch(std::move(task), done);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30'000));
    }
    static bool logged(const std::string& message) {
        for (const auto& record : Log::recent()) {
            if (record.message == message) return true;
        }
        return false;
    }
    static std::vector<CleanFinding> many(CleanTarget target, const std::string& folder, int count, std::int64_t bytes) {
        std::vector<CleanFinding> made;
        for (int index = 0; index < count; ++index) made.push_back(finding(target, folder + "/" + std::to_string(index), bytes));
        return made;
    }

    static inline int serial = 0;
    std::shared_ptr<PreferenceDomain> domain;
    std::shared_ptr<CleanLedgerStore> ledgers;
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    FakeRemover remover;
    bool approved = false;
    int refreshes = 0;
    std::vector<test::RecordedToast> toasts;
    std::vector<std::string> revealed;
    CleanDetectorFleet fleet;
    std::map<CleanTarget, std::shared_ptr<std::atomic<int>>> runs = [] {
        std::map<CleanTarget, std::shared_ptr<std::atomic<int>>> made;
        for (auto target : allCases<CleanTarget>()) made[target] = std::make_shared<std::atomic<int>>(0);
        return made;
    }();
    std::mutex mutex;
    std::vector<std::string> disposed;
    std::map<std::string, Funnel::Disposal> outcomes;
    std::map<std::string, std::function<void()>> hooks;
    std::optional<Funnel::Context> funnel;
    std::string homeDirectory = "/home/ann";
    std::optional<std::int64_t> freeSpace = 10'000'000'000;
    std::function<void()> onFreeSpace;
    Date now = Date(seconds(1'750'000'000));
    std::unique_ptr<CleanService> service_;
};

// MARK: - Scan

TEST_F(CleanServiceTest, AScanLoadsTheReview) {
    use(appCaches, many(appCaches, "/home/ann/.cache", 3, 1'000'000));
    use(iosDeviceBackups, {finding(iosDeviceBackups, "/home/ann/Backup/phone", 5'000'000'000)});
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
    EXPECT_EQ(revealed, std::vector<std::string>{"/home/ann/.cache/0"});
}

TEST_F(CleanServiceTest, AStoppedScanShowsNothing) {
    use(appCaches, many(appCaches, "/home/ann/.cache", 2, 10));
    use(appLogs, {}, true);
    service().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *runs[appLogs] > 0; }, 30'000));
    // While a scan runs a clean does not start.
    auto refused = service().clean({finding(appCaches, "/home/ann/.cache/0")});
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
    use(appCaches, many(appCaches, "/home/ann/.cache", 2, 10));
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
    auto caches = many(appCaches, "/home/ann/.cache", 70, 1'000);
    outcomes["/home/ann/.cache/3"] = {Funnel::Failed{FileWriteError::fromErrno(EBUSY, "x")}, 0, Funnel::ByteBasis::unknown};
    outcomes["/home/ann/.cache/4"] = {Funnel::AlreadyGone{}, 0, Funnel::ByteBasis::unknown};
    use(appCaches, caches);
    use(largeOldFiles, {finding(largeOldFiles, "/home/ann/Movies/old.mov", 9'000'000)});
    use(aiToolCaches, {finding(aiToolCaches, "/home/ann/.ollama/logs", 500)});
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
    EXPECT_EQ(service().snapshot()->findings[0].path, "/home/ann/.cache/3");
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
    use(appCaches, many(appCaches, "/home/ann/.cache", 5, 1'000));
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
    use(trash, {finding(trash, "/home/ann/.local/share/Trash/files/locked")});
    use(appCaches, many(appCaches, "/home/ann/.cache", 2, 1'000));
    use(systemCaches, {finding(systemCaches, "/var/cache/x")});
    scan();
    auto approvedFindings = service().snapshot()->findings;
    ASSERT_EQ(approvedFindings.size(), 4u);
    outcomes["/home/ann/.local/share/Trash/files/locked"] = {Funnel::Failed{FileWriteError::fromErrno(EACCES, "x")}, 0,
                                                             Funnel::ByteBasis::unknown};
    // Asked while the first cache is being removed: the flag is all the lane reads.
    hooks["/home/ann/.cache/0"] = [this] { service_->stopClean(); };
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
    use(trash, {finding(trash, "/home/ann/.local/share/Trash/files/locked", 300)});
    use(appCaches, {finding(appCaches, "/home/ann/.cache/a", 1'000)});
    use(systemCaches, {finding(systemCaches, "/var/cache/a", 52'000'000), finding(systemCaches, "/var/cache/b", 10)});
    use(systemLogs, {finding(systemLogs, "/var/log/old.1", 7)});
    outcomes["/home/ann/.local/share/Trash/files/locked"] = {Funnel::Failed{FileWriteError::fromErrno(EPERM, "x")}, 0,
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
    use(appCaches, many(appCaches, "/home/ann/.cache", 3, 10));
    use(appLogs, {finding(appLogs, "/home/ann/.local/state/log")});
    scan();
    const auto findings = service().snapshot()->findings;
    service().keepAlways({findings[1], findings[3]});
    EXPECT_EQ(service().snapshot()->findings, (std::vector<CleanFinding>{findings[0], findings[2]}));
    EXPECT_TRUE(service().keepList().contains("/home/ann/.cache/1"));
    EXPECT_TRUE(ledgers->keepList().contains("/home/ann/.local/state/log"));
    EXPECT_TRUE(logged("kept always: 2 from appCaches"));

    service().offerAgain("/home/ann/.cache/1/inside");
    EXPECT_TRUE(service().keepList().contains("/home/ann/.cache/1"));
    EXPECT_TRUE(logged("offered again: one kept item"));
    service().offerAgain("/home/ann/.cache/1");
    EXPECT_FALSE(ledgers->keepList().contains("/home/ann/.cache/1"));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(CleanServiceTest, AFullKeepListRefusesWithAMessageAndTheFindingStays) {
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < CleanKeepList::kCapacity; ++index) paths.push_back("/kept/" + std::to_string(index));
    ledgers->keep(paths);
    use(appCaches, {finding(appCaches, "/home/ann/.cache/new")});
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

// MARK: - Scheduled clean

class ScheduledCleanTest : public CleanServiceTest {
protected:
    void schedule(SmartPlungeSchedule schedule, std::optional<std::set<SmartPlungeGroup>> groups = std::nullopt) {
        SmartPlungeLedger ledger;
        ledger.schedule = schedule;
        ledger.groups = std::move(groups);
        ledgers->savePlungeLedger(ledger);
    }
};

TEST_F(ScheduledCleanTest, BelowTheFloorItOnlyNotesTheLookAndWaitsAPeriod) {
    schedule(SmartPlungeSchedule::daily);
    use(appCaches, many(appCaches, "/home/ann/.cache", 3, 166'666'666));  // 499,999,998 bytes
    run(service().runScheduledPlungeIfDue());
    EXPECT_EQ(*runs[appCaches], 1);
    EXPECT_TRUE(disposed.empty());
    EXPECT_TRUE(logged("scheduled plunge stayed quiet: 499999998 bytes found, below the floor"));
    EXPECT_EQ(service().plungeLedger().lastRunAt, std::nullopt);
    EXPECT_EQ(service().plungeLedger().lastCheckedAt, now);
    EXPECT_EQ(ledgers->plungeLedger().lastCheckedAt, now);
    EXPECT_TRUE(ledgers->history().empty());
    EXPECT_FALSE(service().isPlunging());

    now += hours(23);
    run(service().runScheduledPlungeIfDue());
    EXPECT_EQ(*runs[appCaches], 1) << "no second look within the period";
    now += hours(1);
    run(service().runScheduledPlungeIfDue());
    EXPECT_EQ(*runs[appCaches], 2);
}

TEST_F(ScheduledCleanTest, AtTheFloorItCleansRecordsAndTellsTheUser) {
    schedule(SmartPlungeSchedule::weekly, std::set{SmartPlungeGroup::logs, SmartPlungeGroup::rebuilt});
    use(appCaches, many(appCaches, "/home/ann/.cache", 68, 7'000'000));
    use(appLogs, {finding(appLogs, "/home/ann/.local/state/app.log", 24'000'000)});
    use(thumbnailCaches, {finding(thumbnailCaches, "/home/ann/.cache/thumbnails/x", 0)});
    use(safariCache, {finding(safariCache, "/home/ann/Library/Caches/com.apple.Safari", 900'000'000)});
    use(trash, {finding(trash, "/home/ann/.local/share/Trash/files/t", 900'000'000)});
    outcomes["/home/ann/.cache/0"] = {Funnel::Refused{Funnel::Refusal::identityChanged}, 0, Funnel::ByteBasis::unknown};
    run(service().runScheduledPlungeIfDue());

    EXPECT_EQ(*runs[safariCache], 0);
    EXPECT_EQ(*runs[trash], 0);
    EXPECT_EQ(disposed.size(), 70u);
    const auto& ledger = service().plungeLedger();
    EXPECT_EQ(ledger.lastRunAt, now);
    EXPECT_EQ(ledger.lastFreedBytes, 67 * 7'000'000 + 24'000'000);
    EXPECT_EQ(ledger.lastRegrownBytes, std::nullopt);
    EXPECT_EQ(ledger.lifetimeFreedBytes, ledger.lastFreedBytes);
    EXPECT_EQ(ledger.schedule, SmartPlungeSchedule::weekly);
    EXPECT_EQ(ledgers->plungeLedger(), ledger);
    auto history = ledgers->history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].fileCount, 69);
    EXPECT_EQ(history[0].cleanTargets, (std::vector<CleanTarget>{appCaches, appLogs, thumbnailCaches}));
    ASSERT_EQ(notifications->posts.size(), 1u);
    EXPECT_EQ(notifications->posts[0][1].toStdString(), "Freed 493 MB. The receipt is in Clean.");
    EXPECT_EQ(notifications->posts[0][2], QStringLiteral("vantry.clean.smartPlunge.receipt"));
    EXPECT_TRUE(logged("verid evoruv finished (scheduled: true): 493000000 bytes freed (493000000 measured), 1 stayed"));
    // A plunge touches nothing of the review.
    EXPECT_EQ(service().snapshot(), std::nullopt);
    EXPECT_EQ(service().lastReceipt(), std::nullopt);

    // The next one, a week on, knows what grew back.
    now += hours(24 * 7);
    notifications->available = false;
    run(service().runScheduledPlungeIfDue());
    EXPECT_EQ(service().plungeLedger().lastRegrownBytes, 67 * 7'000'000 + 24'000'000 + 7'000'000);
    EXPECT_EQ(notifications->posts.size(), 1u);
    EXPECT_EQ(ledgers->history().size(), 2u);
}

TEST_F(ScheduledCleanTest, APlungeThatFreesNothingSaysSo) {
    schedule(SmartPlungeSchedule::daily);
    use(appCaches, many(appCaches, "/home/ann/.cache", 2, 300'000'000));
    for (int index = 0; index < 2; ++index) {
        outcomes["/home/ann/.cache/" + std::to_string(index)] = {Funnel::Failed{FileWriteError::fromErrno(EBUSY, "x")},
                                                                 0, Funnel::ByteBasis::unknown};
    }
    run(service().runScheduledPlungeIfDue());
    EXPECT_EQ(service().plungeLedger().lastFreedBytes, 0);
    EXPECT_EQ(service().plungeLedger().lastRunAt, now);
    ASSERT_EQ(notifications->posts.size(), 1u);
    EXPECT_EQ(notifications->posts[0][1].toStdString(), SmartPlungePolicy::receiptBody(0));
    EXPECT_EQ(notifications->posts[0][1].indexOf(QStringLiteral("Freed")), -1);
}

// The user keeps a path from another page while a plunge is under way: the
// plunge removes nothing the list holds when it gets there.
TEST_F(ScheduledCleanTest, WhatIsKeptWhileAPlungeRunsIsNeverRemoved) {
    struct Case {
        const char* when;
        std::string kept;      // kept from the disk or clean pages meanwhile
        std::string spared;    // the finding that must stay
        bool duringTheScan;    // else while the first batch is removed
        std::size_t removed;
    };
    const std::vector<Case> cases{
        {"while it looks", "/home/ann/.cache/5", "/home/ann/.cache/5", true, 49},
        {"a folder, while it looks", "/home/ann/.cache", "/home/ann/.cache/5", true, 0},
        {"while an earlier batch goes", "/home/ann/.cache/40", "/home/ann/.cache/40", false, 49},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.when);
        auto store = std::make_shared<CleanLedgerStore>(
            std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.cleanservicetest." + std::to_string(++serial)),
            [] { return std::int64_t{0}; });
        ledgers = store;
        SmartPlungeLedger ledger;
        ledger.schedule = SmartPlungeSchedule::daily;
        store->savePlungeLedger(ledger);
        service_.reset();
        fleet.clear();
        disposed.clear();
        hooks.clear();
        auto keep = [store, path = each.kept] { store->keep({path}); };
        auto findings = many(appCaches, "/home/ann/.cache", 50, 20'000'000);
        if (each.duringTheScan) {
            fleet.push_back(std::make_shared<LookingDetector>(appCaches, findings, keep));
        } else {
            use(appCaches, findings);
            hooks["/home/ann/.cache/0"] = keep;
        }
        run(service().runScheduledPlungeIfDue());
        EXPECT_EQ(std::count(disposed.begin(), disposed.end(), each.spared), 0);
        EXPECT_EQ(disposed.size(), each.removed);
    }
}

TEST_F(ScheduledCleanTest, ABusyServiceSkipsWithoutAWord) {
    schedule(SmartPlungeSchedule::daily);
    use(appLogs, {}, true);
    service().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *runs[appLogs] > 0; }, 30'000));
    Log::clearRecent();
    run(service().runScheduledPlungeIfDue());
    EXPECT_EQ(*runs[appLogs], 1);
    EXPECT_FALSE(service().isPlunging());
    for (const auto& record : Log::recent()) {
        EXPECT_EQ(record.message.find("plunge"), std::string::npos) << record.message;
        EXPECT_EQ(record.message.find("verid evoruv"), std::string::npos) << record.message;
    }
    service().stopScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isScanning(); }, 30'000));
    EXPECT_EQ(service().plungeLedger().lastCheckedAt, std::nullopt);
}

TEST_F(ScheduledCleanTest, TheScheduleArmsTheActivityAndTheGroupsBecomeExplicit) {
    SmartPlungeLedger stored;
    stored.lastRunAt = now - hours(2);
    stored.lifetimeFreedBytes = 123;
    ledgers->savePlungeLedger(stored);

    service().setPlungeSchedule(SmartPlungeSchedule::daily);
    EXPECT_TRUE(service().isHydrated()) << "a setter first loads what is stored";
    EXPECT_EQ(service().plungeLedger().lifetimeFreedBytes, 123);
    EXPECT_EQ(ledgers->plungeLedger().schedule, SmartPlungeSchedule::daily);
    EXPECT_TRUE(service().scheduler().isRegistered());
    EXPECT_EQ(service().scheduler().intervalMilliseconds(), 1'800'000);
    EXPECT_TRUE(logged("verid evoruv activity registered: com.dunmarrow.vantry.smartplunge, every 1800s \u00B1900s"));
    EXPECT_TRUE(logged("verid evoruv schedule set: daily"));

    Log::clearRecent();
    QSignalSpy changes(&service(), &CleanService::plungeLedgerChanged);
    service().setPlungeSchedule(SmartPlungeSchedule::weekly);
    service().setPlungeSchedule(SmartPlungeSchedule::weekly);
    EXPECT_FALSE(logged("verid evoruv activity registered: com.dunmarrow.vantry.smartplunge, every 1800s \u00B1900s"));
    EXPECT_EQ(changes.count(), 2);  // the same value again still tells

    service().setPlungeGroup(SmartPlungeGroup::browsers, false);
    EXPECT_EQ(service().plungeLedger().groups,
              (std::set{SmartPlungeGroup::rebuilt, SmartPlungeGroup::logs, SmartPlungeGroup::leftovers,
                        SmartPlungeGroup::developer}));
    EXPECT_TRUE(logged("verid evoruv group browsers set: false"));
    for (auto group : allCases<SmartPlungeGroup>()) service().setPlungeGroup(group, false);
    EXPECT_EQ(ledgers->plungeLedger().groups, std::set<SmartPlungeGroup>{});

    service().setPlungeSchedule(SmartPlungeSchedule::off);
    EXPECT_FALSE(service().scheduler().isRegistered());
    EXPECT_TRUE(logged("verid evoruv activity invalidated"));
    EXPECT_TRUE(logged("verid evoruv schedule set: off"));
}

TEST_F(ScheduledCleanTest, AWakeOfTheActivityRunsADuePlungeThenFinishes) {
    schedule(SmartPlungeSchedule::monthly);
    use(appCaches, many(appCaches, "/home/ann/.cache", 1, 600'000'000));
    run(service().hydrate());
    ASSERT_TRUE(service().scheduler().isRegistered()) << "hydration arms a stored schedule";
    QSignalSpy finished(&service().scheduler(), &SmartPlungeScheduler::activityFinished);
    run(service().scheduler().fire());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(service().plungeLedger().lastRunAt, now);
    // Not due again for a month: the wake only finishes.
    now += hours(24 * 29);
    run(service().scheduler().fire());
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(*runs[appCaches], 1);
}

TEST_F(ScheduledCleanTest, AStoredScheduleOfOffRegistersNothing) {
    schedule(SmartPlungeSchedule::off);
    run(service().hydrate());
    EXPECT_FALSE(service().scheduler().isRegistered());
}

// MARK: - A finding that holds a kept item, on real files

// A home of real cache folders under a folder of homes, cleaned through the
// real removal funnel over its place table.
class KeptInsideAFindingTest : public ScheduledCleanTest {
protected:
    KeptInsideAFindingTest() {
        homeDirectory = folder.mkdir("homes/ann");
        folder.write("table/proc/self/mountinfo", "22 1 259:2 / / rw - ext4 /dev/vda rw\n");
        Places::Sources sources;
        sources.home = homeDirectory;
        sources.mountTableRoot = folder / "table";
        sources.uid = ::getuid();
        places.emplace(sources);
        funnel = Funnel::Context::forPlaces(*places);
    }

    // Cache folders c0 … c<count-1>, each holding a file; their findings.
    std::vector<CleanFinding> cacheFolders(int count, std::int64_t bytes) {
        std::vector<CleanFinding> made;
        for (int index = 0; index < count; ++index) {
            const std::string name = ".cache/c" + std::to_string(index);
            folder.write("homes/ann/" + name + "/data.bin", "cache");
            made.push_back(finding(appCaches, homeDirectory + "/" + name, bytes));
        }
        return made;
    }
    // A file the user keeps inside cache folder c<index>.
    std::string keptInside(int index) {
        return folder.write("homes/ann/.cache/c" + std::to_string(index) + "/profile/settings.db", "mine");
    }
    std::string cache(int index) const { return homeDirectory + "/.cache/c" + std::to_string(index); }
    static bool exists(const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0;
    }
    int remaining(int count) const {
        int left = 0;
        for (int index = 0; index < count; ++index) left += exists(cache(index)) ? 1 : 0;
        return left;
    }

    test::TempFolder folder;
    std::optional<Places> places;
};

TEST_F(KeptInsideAFindingTest, AScheduledCleanLeavesAFolderHoldingAKeptItemWhole) {
    struct Case {
        const char* when;
        bool whileAnEarlierBatchGoes;  // else kept before the run
    };
    const Case cases[] = {{"kept before the run", false}, {"kept while an earlier batch goes", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.when);
        ledgers = std::make_shared<CleanLedgerStore>(
            std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.cleanservicetest." + std::to_string(++serial)),
            [] { return std::int64_t{0}; });
        schedule(SmartPlungeSchedule::daily);
        service_.reset();
        fleet.clear();
        disposed.clear();
        hooks.clear();
        use(appCaches, cacheFolders(40, 20'000'000));  // two batches, well over the floor
        const std::string kept = keptInside(35);
        auto store = ledgers;
        if (each.whileAnEarlierBatchGoes) {
            hooks[cache(0)] = [store, kept] { store->keep({kept}); };
        } else {
            store->keep({kept});
        }
        run(service().runScheduledPlungeIfDue());
        EXPECT_TRUE(exists(kept));
        EXPECT_EQ(std::count(disposed.begin(), disposed.end(), cache(35)), 0);
        EXPECT_EQ(remaining(40), 1);
        EXPECT_EQ(ledgers->history().at(0).fileCount, 39);
    }
}

TEST_F(KeptInsideAFindingTest, ACleanLeavesOutAnApprovedFolderHoldingAKeptItemAndSaysSo) {
    use(appCaches, cacheFolders(3, 1'000));
    scan();
    // Kept from the disk pages while the review is open.
    const std::string kept = keptInside(1);
    ledgers->keep({kept});
    cleanApproved();

    EXPECT_TRUE(exists(kept));
    EXPECT_EQ(disposed, (std::vector<std::string>{cache(0), cache(2)}));
    EXPECT_EQ(remaining(3), 1);
    EXPECT_EQ(service().cleanTotal(), 2);
    ASSERT_TRUE(service().lastReceipt());
    EXPECT_EQ(service().lastReceipt()->itemCount, 2);
    EXPECT_TRUE(service().lastReceipt()->failures.empty());
    EXPECT_EQ(service().lastReceipt()->untouchedCount, 0);
    EXPECT_TRUE(logged("clean left out 1 approved items that are kept or hold something kept; they stay in the review"));
    // It stays for the user to review.
    ASSERT_TRUE(service().snapshot());
    ASSERT_EQ(service().snapshot()->findings.size(), 1u);
    EXPECT_EQ(service().snapshot()->findings[0].path, cache(1));
}

}  // namespace
}  // namespace vantry
