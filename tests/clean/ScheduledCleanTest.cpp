#include "CleanServiceFixture.h"

namespace vantry {
namespace scheduledCleanTest {
namespace {

// The fakes and the fixture, with the names they use.
using namespace cleanservicetest;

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
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 3, 166'666'666));  // 499,999,998 bytes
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
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 68, 7'000'000));
    use(appLogs, {finding(appLogs, homeDirectory + "/.local/state/app.log", 24'000'000)});
    use(thumbnailCaches, {finding(thumbnailCaches, homeDirectory + "/.cache/thumbnails/x", 0)});
    use(safariCache, {finding(safariCache, homeDirectory + "/Library/Caches/com.apple.Safari", 900'000'000)});
    use(trash, {finding(trash, homeDirectory + "/.local/share/Trash/files/t", 900'000'000)});
    outcomes[homeDirectory + "/.cache/0"] = {Funnel::Refused{Funnel::Refusal::identityChanged}, 0, Funnel::ByteBasis::unknown};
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
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 2, 300'000'000));
    for (int index = 0; index < 2; ++index) {
        outcomes[homeDirectory + "/.cache/" + std::to_string(index)] = {Funnel::Failed{FileWriteError::fromErrno(EBUSY, "x")},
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
        {"while it looks", homeDirectory + "/.cache/5", homeDirectory + "/.cache/5", true, 49},
        {"a folder, while it looks", homeDirectory + "/.cache", homeDirectory + "/.cache/5", true, 0},
        {"while an earlier batch goes", homeDirectory + "/.cache/40", homeDirectory + "/.cache/40", false, 49},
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
        auto findings = many(appCaches, homeDirectory + "/.cache", 50, 20'000'000);
        if (each.duringTheScan) {
            fleet.push_back(std::make_shared<LookingDetector>(appCaches, findings, keep));
        } else {
            use(appCaches, findings);
            hooks[homeDirectory + "/.cache/0"] = keep;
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
    use(appCaches, many(appCaches, homeDirectory + "/.cache", 1, 600'000'000));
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
        sources.systemRoot = folder.mkdir("root");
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
}  // namespace scheduledCleanTest
}  // namespace vantry
