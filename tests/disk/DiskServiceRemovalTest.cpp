#include "disk/DiskServiceFixture.h"

#include "files/FilesTestSupport.h"
#include "support/EntryExists.h"

#include <sys/stat.h>

namespace vantry {
namespace diskServiceRemovalTest {
namespace {

using test::candidate;
using test::exists;

class DiskServiceRemovalTest : public test::DiskServiceFixture {
protected:
    // A real file of the home, as a walk would have found it.
    FileCandidate found(const std::string& relative, DiskCategoryID category = DiskCategoryID::downloads) {
        std::string path = test::writeBytes(home + "/" + relative, 5'000, static_cast<std::uint32_t>(relative.size()));
        FileCandidate file = candidate(path, test::allocated(path), category);
        file.setIdentity(*FileIdentity::read(path));
        return file;
    }

    void review(DiskReviewPlan plan, std::set<std::string> approved = {}, std::set<std::string> before = {}) {
        std::vector<EvidencedFile> safe = plan.canBeDeleted;
        scan().setSafeFiles(shareList(std::move(safe)));
        std::vector<ReviewFile> needs = plan.needsYou;
        scan().setNeedsYouFiles(shareList(std::move(needs)));
        std::vector<FileCandidate> all;
        for (const auto& file : plan.canBeDeleted) all.push_back(file.candidate);
        for (const auto& file : plan.chosenByYou) all.push_back(file);
        scan().setEverything(shareCandidates(CandidateList(all)));
        DiskSelection selection;
        for (const auto& file : plan.canBeDeleted) selection.paths.insert(file.candidate.path);
        for (const auto& file : plan.chosenByYou) selection.paths.insert(file.path);
        selection.approvedConcerns = std::move(approved);
        scan().setSelection(selection);
        if (!before.empty()) scan().setSelectionBeforeReview(before);
        scan().setReviewPlan(std::move(plan));
    }

    // Delete as the confirmation does: with the files it showed going.
    void deleteShown() {
        DiskService& service = make();
        std::vector<std::string> shown;
        if (scan().reviewPlan()) {
            for (const auto& file : DiskReviewPlan::goingFiles(*scan().reviewPlan(), scan().selection().approvedConcerns))
                shown.push_back(file.path);
        }
        std::sort(shown.begin(), shown.end());
        service.deleteReviewed(shown);
    }

    bool finished() const { return model.diskScan().lastRemoval().has_value(); }
};

TEST_F(DiskServiceRemovalTest, NothingToReviewChangesNothing) {
    deleteShown();
    EXPECT_FALSE(scan().removal().has_value());
    DiskReviewPlan plan;
    plan.needsYou = {{candidate("/h/unapproved", 100), {}}};
    scan().setReviewPlan(plan);
    deleteShown();
    EXPECT_FALSE(scan().removal().has_value());
    EXPECT_TRUE(scan().reviewPlan().has_value());
}

TEST_F(DiskServiceRemovalTest, ADeletionOfAReviewChangedUnderTheConfirmationIsRefused) {
    auto offered = found("Downloads/shown.iso");
    auto flagged = found("Documents/only.pdf", DiskCategoryID::documents);
    DiskReviewPlan plan;
    plan.canBeDeleted = {{offered, EvidenceKind::alreadyInstalled}};
    plan.needsYou = {{flagged, {}}};
    review(plan);
    const std::vector<std::string> shown{offered.path};
    // The needs-you file was approved after the confirmation was drawn.
    DiskSelection selection = scan().selection();
    selection.approvedConcerns.insert(flagged.path);
    scan().setSelection(selection);
    make().deleteReviewed(shown);
    EXPECT_FALSE(scan().removal().has_value());
    EXPECT_TRUE(scan().reviewPlan().has_value());
    EXPECT_TRUE(exists(offered.path));
    EXPECT_TRUE(exists(flagged.path));
    // The files shown now go.
    deleteShown();
    EXPECT_TRUE(scan().removal().has_value());
}

TEST_F(DiskServiceRemovalTest, AnAppliedRunUpdatesTheListsTheHistoryAndTheAuditOnce) {
    auto offered = found("Downloads/old.iso");
    auto picked = found("Documents/picked.txt", DiskCategoryID::documents);
    auto approved = found("Documents/only-copy.doc", DiskCategoryID::documents);
    auto notApproved = found("Documents/keep.doc", DiskCategoryID::documents);
    auto gone = found("Downloads/gone.zip");
    DiskReviewPlan plan;
    plan.canBeDeleted = {{offered, EvidenceKind::alreadyInstalled}, {gone, EvidenceKind::inTrash}};
    plan.chosenByYou = {picked};
    plan.needsYou = {{approved, {}}, {notApproved, {}}};
    review(plan, {approved.path}, {"/h/earlier", offered.path});
    ASSERT_EQ(::unlink(gone.path.c_str()), 0);  // someone else took it first
    bool refreshed = false;
    parts().refreshDiskSpace = [&] { refreshed = true; };

    deleteShown();
    EXPECT_FALSE(scan().reviewPlan().has_value());
    EXPECT_EQ(scan().reviewKeptCount(), 1);
    EXPECT_EQ(scan().removal()->total, 4);
    ASSERT_TRUE(waitFor([&] { return finished(); }));

    const auto& run = *scan().lastRemoval();
    EXPECT_EQ(run.removed, 3);
    EXPECT_EQ(run.removedPaths, (std::vector<std::string>{offered.path, picked.path, approved.path}));
    EXPECT_TRUE(run.failures.empty());
    EXPECT_EQ(run.alreadyGone, std::vector<std::string>{gone.path});
    EXPECT_FALSE(exists(offered.path));
    EXPECT_TRUE(exists(notApproved.path));
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(make().activeDiskRemover(), nullptr);

    // Removed and vanished files leave every list; the earlier selection returns without them.
    EXPECT_TRUE(scan().safeFiles()->empty());
    EXPECT_EQ(scan().needsYouFiles()->size(), 1u);
    EXPECT_EQ(scan().selection().paths, std::set<std::string>{"/h/earlier"});

    ASSERT_EQ(scan().history().records.size(), 1u);
    EXPECT_EQ(storedHistory, scan().history().records);
    const auto& record = scan().history().records[0];
    EXPECT_EQ(record.bytesRemoved, run.bytesRemoved);
    EXPECT_EQ(record.fileCount, 3);
    EXPECT_EQ(record.categories, std::vector<DiskCategoryID>{DiskCategoryID::downloads});
    EXPECT_EQ(record.evidence, (std::map<EvidenceKind, int>{{EvidenceKind::alreadyInstalled, 1}}));

    auto audit = auditRecords();
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0].action, "delete");
    EXPECT_FALSE(audit[0].restorable);
    EXPECT_DOUBLE_EQ(audit[0].sizeGB, static_cast<double>(run.bytesRemoved) / 1e9);
    EXPECT_TRUE(toasts.empty());
}

// After a delete the disk is read again, at the home for the startup volume,
// before the freed view appears: the "available" it and Explore show is the
// one after the delete, never the scan's.
TEST_F(DiskServiceRemovalTest, TheDiskIsReadAgainBeforeTheFreedViewShows) {
    auto offered = found("Downloads/old.iso");
    DiskReviewPlan plan;
    plan.canBeDeleted = {{offered, EvidenceKind::alreadyInstalled}};
    review(plan);
    auto startup = test::volume("root", VolumeRole::startup);
    startup.mountPath = "/";
    startup.capacityBytes = 100'000'000'000;
    startup.availableBytes = 20'000'000'000;
    scan().setVolumes({startup, test::volume("usb", VolumeRole::external)});
    scan().setSelectedVolumeID(std::string("root"));
    DiskLedger ledger;
    ledger.capacityBytes = 100'000'000'000;
    ledger.freeSpace = VolumeFreeSpace{20'000'000'000, 25'000'000'000, 5'000'000'000};
    scan().setLedger(ledger);
    // The volume as df reads it after the delete (more freed than the file's
    // size: something else let go of space meanwhile).
    const VolumeCapacityReading after{100'000'000'000, VolumeFreeSpace{23'000'000'000, 28'000'000'000, 5'000'000'000}};
    std::vector<std::string> asked;
    std::vector<bool> freedViewUp;
    parts().readCapacity = [&](const std::string& path) {
        asked.push_back(path);
        freedViewUp.push_back(scan().lastRemoval().has_value());
        return std::optional(after);
    };
    bool refreshedBeforeTheFreedView = false;
    parts().refreshDiskSpace = [&] { refreshedBeforeTheFreedView = !scan().lastRemoval().has_value(); };

    deleteShown();
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    EXPECT_EQ(asked, std::vector<std::string>{home});
    EXPECT_EQ(freedViewUp, std::vector<bool>{false});
    EXPECT_TRUE(refreshedBeforeTheFreedView);
    EXPECT_EQ(scan().ledger()->freeSpace.importantUsageBytes, 23'000'000'000);
    EXPECT_EQ(scan().ledger()->usedBytes(), 100'000'000'000 - 23'000'000'000 - 5'000'000'000);
    EXPECT_EQ(scan().volumes()[0].availableBytes, 23'000'000'000);
    EXPECT_EQ(scan().volumes()[1].availableBytes, 0);
}

TEST_F(DiskServiceRemovalTest, AFileRewrittenSinceTheScanIsKept) {
    auto changed = found("Downloads/notes.txt");
    std::ofstream(changed.path, std::ios::app) << "more written since";
    test::setTimes(changed.path, std::chrono::system_clock::now(), std::chrono::system_clock::now() + std::chrono::hours(1));
    DiskReviewPlan plan;
    plan.canBeDeleted = {{changed, EvidenceKind::inTrash}};
    review(plan);
    deleteShown();
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    EXPECT_TRUE(exists(changed.path));
    EXPECT_EQ(scan().lastRemoval()->failures, std::vector<std::string>{changed.path});
    // Nothing freed: no history, no audit.
    EXPECT_TRUE(scan().history().records.empty());
    EXPECT_TRUE(auditRecords().empty());
}

class DiskServiceAdminTest : public DiskServiceRemovalTest {
protected:
    // A run whose local loop leaves these items to an administrator.
    void loopLeaves(std::vector<TrashCan::Blocked> blocked, bool stopped = false) {
        parts().removeItems = [blocked, stopped](DiskRemover&, const std::vector<FileCandidate>& items,
                                                 const DiskRemover::Publish&) {
            DiskRemovalRun run;
            run.progress.total = static_cast<int>(items.size());
            run.progress.stopped = stopped;
            for (const auto& item : blocked) run.progress.failures.push_back(item.path);
            run.needsAdministrator = blocked;
            return run;
        };
        DiskReviewPlan plan;
        for (const auto& item : blocked) plan.canBeDeleted.push_back({candidate(item.path, item.bytes), EvidenceKind::quietCache});
        review(plan);
        parts().privilegedRemover = &helper;
        parts().helperApproved = [this] { return approved; };
    }

    test::FakeHelper helper;
    bool approved = true;
    const std::vector<TrashCan::Blocked> caches{{"/Library/Caches/com.vendor/a", 600}, {"/Library/Caches/com.vendor/b", 400}};
};

TEST_F(DiskServiceAdminTest, TheHelpersRemovalsMergeIntoTheRun) {
    loopLeaves(caches);
    helper.answer = [](const std::vector<std::string>& paths) {
        std::vector<PrivilegedRemovalResult> results;
        for (const auto& path : paths) results.push_back({path, true, {}, {}});
        results.push_back({paths[0], true, {}, {}});                 // twice: counted once
        results.push_back({"/Library/Caches/never-sent", true, {}, {}});  // never asked: ignored
        return results;
    };
    deleteShown();
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    ASSERT_EQ(helper.calls.size(), 1u);
    EXPECT_EQ(helper.calls[0].target, PrivilegedRemoval::Target::systemCache);
    const auto& run = *scan().lastRemoval();
    EXPECT_EQ(run.removed, 2);
    EXPECT_EQ(run.bytesRemoved, 1'000);
    EXPECT_TRUE(run.failures.empty());
    EXPECT_EQ(run.removedPaths, (std::vector<std::string>{caches[0].path, caches[1].path}));
    EXPECT_TRUE(toasts.empty());
    // One audit record with what the helper removed.
    auto audit = auditRecords();
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_DOUBLE_EQ(audit[0].sizeGB, 1'000 / 1e9);
}

TEST_F(DiskServiceAdminTest, TheNoticeSaysWhyItemsStayed) {
    struct Case {
        const char* name;
        bool approved;
        std::vector<TrashCan::Blocked> blocked;
        std::function<std::optional<std::vector<PrivilegedRemovalResult>>(const std::vector<std::string>&)> answer;
        std::string notice;
        std::size_t asked;
    };
    const std::vector<TrashCan::Blocked> outside{{"/opt/thing/cache", 5}, {"/usr/local/x", 5}};
    const std::vector<Case> cases{
        {"helper not approved", false, caches, {},
         "2 items belong to an administrator \u2014 approve Vantry's background helper and Vantry can remove them.", 0},
        {"outside the allow-list", true, outside, {},
         "2 items sit outside the folders Vantry is allowed to clear as an administrator, so they stay where they are.",
         0},
        {"no answer", true, caches, [](const auto&) { return std::optional<std::vector<PrivilegedRemovalResult>>(); },
         "2 items would not go. Something may still have them open.", 1},
        {"refused by macOS", true, caches,
         [](const std::vector<std::string>& paths) {
             return std::optional(std::vector<PrivilegedRemovalResult>{{paths[0], true, {}, {}},
                                                                       {paths[1], false, "denied", true}});
         },
         "1 item is protected by the system itself \u2014 Vantry tried as an administrator and was still refused.", 1},
    };
    for (const auto& testCase : cases) {
        service.reset();
        toasts.clear();
        helper.calls.clear();
        scan().setLastRemoval(std::nullopt);
        approved = testCase.approved;
        helper.answer = testCase.answer;
        loopLeaves(testCase.blocked);
        deleteShown();
        ASSERT_TRUE(waitFor([&] { return finished(); })) << testCase.name;
        EXPECT_EQ(helper.calls.size(), testCase.asked) << testCase.name;
        ASSERT_EQ(toasts.size(), 1u) << testCase.name;
        EXPECT_EQ(toasts[0], (test::RecordedToast{testCase.notice, ToastStyle::error, std::nullopt})) << testCase.name;
    }
}

TEST_F(DiskServiceAdminTest, AStoppedRunNeverAsksTheHelper) {
    loopLeaves(caches, true);
    helper.answer = [](const auto&) { return std::optional(std::vector<PrivilegedRemovalResult>{}); };
    deleteShown();
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    EXPECT_TRUE(helper.calls.empty());
    EXPECT_TRUE(scan().lastRemoval()->stopped);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(DiskServiceRemovalTest, ASupersededRunIsDroppedButStillAudited) {
    auto first = found("Downloads/first.bin");
    auto second = found("Downloads/second.bin");
    test::Gate gate;
    // Whatever happens below, the held run is let go before the test ends.
    struct Release {
        test::Gate& gate;
        ~Release() { gate.open(); }
    } release{gate};
    // The pool may start the second run first: hold the run of the first file, not the first to start.
    parts().removeItems = [&, funnel = *parts().funnel](DiskRemover& remover, const std::vector<FileCandidate>& items,
                                                        const DiskRemover::Publish& publish) {
        if (!items.empty() && items.front().path == first.path) gate.wait();
        DiskRemovalRun run;
        run.progress = remover.removeUnrecorded(items, publish, funnel);
        return run;
    };
    DiskReviewPlan plan;
    plan.canBeDeleted = {{first, EvidenceKind::inTrash}};
    review(plan);
    deleteShown();
    auto firstRemover = make().activeDiskRemover();
    plan.canBeDeleted = {{second, EvidenceKind::inTrash}};
    review(plan);
    deleteShown();
    EXPECT_NE(make().activeDiskRemover(), firstRemover);
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    EXPECT_EQ(scan().lastRemoval()->removedPaths, std::vector<std::string>{second.path});
    scan().setLastRemoval(std::nullopt);
    gate.open();
    ASSERT_TRUE(waitFor([&] { return auditRecords().size() == 2; }));
    settle();
    // The older run removed its file, and its result landed nowhere.
    EXPECT_FALSE(exists(first.path));
    EXPECT_FALSE(scan().lastRemoval().has_value());
}

TEST_F(DiskServiceRemovalTest, TheRemovalScreensStopEndsTheRunBeforeItsNextItem) {
    auto one = found("Downloads/one.bin");
    auto two = found("Downloads/two.bin");
    test::Gate gate;
    parts().removeItems = [&, funnel = *parts().funnel](DiskRemover& remover, const std::vector<FileCandidate>& items,
                                                        const DiskRemover::Publish& publish) {
        gate.wait();
        DiskRemovalRun run;
        run.progress = remover.removeUnrecorded(items, publish, funnel);
        return run;
    };
    DiskReviewPlan plan;
    plan.canBeDeleted = {{one, EvidenceKind::inTrash}, {two, EvidenceKind::inTrash}};
    review(plan);
    deleteShown();
    make().stopDeleting();
    gate.open();
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    EXPECT_TRUE(scan().lastRemoval()->stopped);
    EXPECT_EQ(scan().lastRemoval()->removed, 0);
    EXPECT_TRUE(exists(one.path));
}

}  // namespace
}  // namespace diskServiceRemovalTest
}  // namespace vantry
