#include "disk/services/DiskDeleteRun.h"

#include "base/ByteUnits.h"
#include "disk/DiskLedger.h"
#include "disk/services/DiskRemovalNotices.h"
#include "disk/services/DiskReview.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServiceCore.h"
#include "files/FolderSizeCache.h"
#include "helper/services/PrivilegedRemoving.h"
#include "model/AuditLog.h"
#include "platform/Log.h"
#include "removal/services/RemovalBulletin.h"

#include <QCoreApplication>

#include <algorithm>

namespace vantry {

namespace {

// One audit record per run that removed something, with what the helper removed.
void recordRun(AuditLog& audit, const RemovalProgress& run) {
    if (run.removed < 1) return;
    audit.record("delete", "Disk cleanup", static_cast<double>(run.bytesRemoved) / kBytesPerGB, false,
                 DiskRemover::removalDetail(run));
}

}  // namespace

DiskDeleteRun::DiskDeleteRun(DiskServiceCore& core, DiskReview& review, DiskRemovalNotices& notices)
    : core_(core), review_(review), notices_(notices) {}

void DiskDeleteRun::deleteReviewed(const std::vector<std::string>& shownPaths) {
    auto& scan = core_.diskScan;
    if (!scan.reviewPlan()) return;
    const DiskReviewPlan plan = *scan.reviewPlan();
    const auto& approved = scan.selection().approvedConcerns;
    auto items = DiskReviewPlan::goingFiles(plan, approved);
    if (items.empty()) return;
    std::vector<std::string> going;
    for (const auto& item : items) going.push_back(item.path);
    std::sort(going.begin(), going.end());
    if (going != shownPaths) {
        Log("disk").error("refused a deletion: the review changed after it was shown");
        return;
    }

    auto remover = std::make_shared<DiskRemover>();
    activeRemover_ = remover;
    RemovalProgress fresh;
    fresh.total = static_cast<int>(items.size());
    for (const auto& item : items) {
        if (item.isDirectory) fresh.folders.push_back(item.path);
    }
    std::sort(fresh.folders.begin(), fresh.folders.end());
    scan.setRemoval(fresh);
    const auto kept = std::count_if(plan.needsYou.begin(), plan.needsYou.end(),
                                    [&](const ReviewFile& file) { return !approved.contains(file.candidate.path); });
    scan.setReviewKeptCount(static_cast<int>(kept));
    scan.setReviewPlan(std::nullopt);
    scan.setQuickLook(std::nullopt);
    EvidenceIndex index;
    for (const auto& file : plan.canBeDeleted) {
        index.try_emplace(file.candidate.path, file.evidence, file.candidate.category);
    }
    runDelete(QPointer(this), std::move(remover), std::move(items), std::move(index));
}

void DiskDeleteRun::stopDeleting() {
    if (activeRemover_) activeRemover_->stop();
}

QCoro::Task<> DiskDeleteRun::runDelete(QPointer<DiskDeleteRun> self, std::shared_ptr<DiskRemover> remover,
                                       std::vector<FileCandidate> items, EvidenceIndex index) {
    std::weak_ptr<DiskRemover> weakRemover = remover;
    DiskRemover::Publish publish = [self, weakRemover](const RemovalProgress& progress) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, weakRemover, progress] {
                auto reporting = weakRemover.lock();
                if (!self || !reporting || self->activeRemover_ != reporting) return;
                self->core_.diskScan.setRemoval(progress);
            },
            Qt::QueuedConnection);
    };
    auto removeItems = self->core_.parts.removeItems;
    auto audit = self->core_.parts.audit;
    auto pending = self->core_.offMain.run(QualityOfService::userInitiated, [removeItems, remover, items = std::move(items), publish] {
        return removeItems(*remover, items, publish);
    });
    DiskRemovalRun run = co_await pending;
    // A run that was replaced or outlived its service still removed what it
    // removed: that is recorded, nothing else.
    auto superseded = [&] { return !self || self->activeRemover_ != remover; };
    if (superseded()) {
        recordRun(*audit, run.progress);
        co_return;
    }
    AdminRemovalOutcome admin;
    if (!run.progress.stopped) {
        auto asked = removeAdminItemsViaHelper(self, std::move(run.needsAdministrator));
        admin = co_await asked;
    }
    if (superseded()) {
        recordRun(*audit, run.progress);
        co_return;
    }
    auto merged = AdminRemoval::merged(std::move(run.progress), admin.bytesRemoved, admin.removedPaths, admin.went);
    recordRun(*audit, merged);
    self->applyRemoval(merged, index, admin);
}

QCoro::Task<AdminRemovalOutcome> DiskDeleteRun::removeAdminItemsViaHelper(QPointer<DiskDeleteRun> self,
                                                                          std::vector<TrashCan::Blocked> items) {
    const int count = static_cast<int>(items.size());
    if (count == 0 || !self) co_return AdminRemovalOutcome{};
    if (!self->core_.helperApproved()) {
        self->core_.log.notice("{} removal(s) need the helper, and it is not approved", count);
        co_return AdminRemoval::notApproved(count);
    }
    auto passed = AdminRemoval::passed(items);
    if (passed.size() < items.size()) {
        self->core_.log.notice("{} blocked path(s) sit outside every allow-listed root and were not asked for",
                          items.size() - passed.size());
    }
    if (passed.empty()) co_return AdminRemoval::noneAsked(count);
    std::vector<std::string> paths;
    for (const auto& item : passed) paths.push_back(item.path);
    auto asked = self->core_.parts.privilegedRemover->removeViaHelper(std::move(paths), PrivilegedRemoval::Target::systemCache);
    auto answers = co_await asked;
    if (!self) co_return AdminRemoval::afterHelper(count, passed, std::nullopt);
    if (!answers) {
        self->core_.log.error("the helper never answered about {} cache item(s)", passed.size());
        co_return AdminRemoval::afterHelper(count, passed, std::nullopt);
    }
    auto tally = HelperRemovalTally::of(passed, *answers);
    for (const auto& problem : tally.declined) self->core_.log.error("the helper declined a cache item: {}", pub(problem));
    if (tally.ignoredAnswers > 0) {
        self->core_.log.error("the helper answered about {} path(s) it was never asked about; ignored", tally.ignoredAnswers);
    }
    co_return AdminRemoval::afterHelper(count, passed, answers);
}

void DiskDeleteRun::applyRemoval(const RemovalProgress& run, const EvidenceIndex& index,
                                 const AdminRemovalOutcome& admin) {
    auto& scan = core_.diskScan;
    activeRemover_.reset();
    // The history first: the freed view that the final record brings up
    // reads the total since a date with this delete in it.
    if (run.bytesRemoved >= 1) {
        auto record = historyRecord(run, index, std::chrono::system_clock::now());
        CleanHistory history = scan.history();
        if (core_.parts.appendHistory) {
            history.records = core_.parts.appendHistory(record);
        } else {
            history.records.push_back(record);
        }
        scan.setHistory(std::move(history));
    }
    // The disk next: the freed view says what is available now, read after the delete.
    if (auto ledger = scan.ledger()) {
        auto tally = CategoryRemoval::tally(run.removedPaths, *scan.safeFiles(), *scan.needsYouFiles(),
                                            *scan.everything(), run.went);
        scan.setLedger(ledger->applying(tally));
    }
    // The tally says which categories shrank; the volume says what is free.
    core_.readVolumeAgain();
    if (core_.parts.refreshDiskSpace) core_.parts.refreshDiskSpace();
    scan.setRemoval(run);
    scan.setLastRemoval(run);
    // A file someone else removed first is gone too, and so is what a
    // removed folder held: the lists forget them.
    std::set<std::string> gone(run.removedPaths.begin(), run.removedPaths.end());
    gone.insert(run.alreadyGone.begin(), run.alreadyGone.end());
    gone.merge(notices_.listedWithin(RemovalNotice{DiskRemovalNotices::kRemovalSource, run.went}));
    scan.forget(gone);
    if (FolderSizeCache::shared().count() > 0) FolderSizeCache::shared().clear();
    if (!scan.selectionBeforeReview()) {
        DiskSelection selection = scan.selection();
        for (const auto& path : gone) selection.paths.erase(path);
        scan.setSelection(std::move(selection));
    } else {
        review_.restoreSelectionBeforeReview(gone);
    }
    notices_.tell(DiskRemovalNotices::kRemovalSource, run.went);
    core_.log.info("removal applied: {} bytes", run.bytesRemoved);
    if (auto notice = AdminRemoval::notice(admin)) core_.toast(*notice, ToastStyle::error);
}

CleanRecord DiskDeleteRun::historyRecord(const RemovalProgress& run, const EvidenceIndex& index, Date now) {
    CleanRecord record;
    record.id = UUID::random();
    record.finishedAt = now;
    record.bytesRemoved = run.bytesRemoved;
    record.folderCount = run.removedFolders();
    record.fileCount = run.removed - record.folderCount;
    std::set<DiskCategoryID> categories;
    for (const auto& path : run.removedPaths) {
        auto found = index.find(path);
        if (found == index.end()) continue;
        ++record.evidence[found->second.first];
        categories.insert(found->second.second);
    }
    record.categories.assign(categories.begin(), categories.end());
    std::stable_sort(record.categories.begin(), record.categories.end(),
                     [](DiskCategoryID a, DiskCategoryID b) { return title(a) < title(b); });
    return record;
}

}  // namespace vantry
