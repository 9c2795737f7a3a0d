#include "disk/services/DiskLeftoverLook.h"

#include "base/services/BackgroundLane.h"
#include "clean/CleanLedgerStore.h"
#include "disk/services/DiskServiceCore.h"
#include "disk/services/DiskState.h"
#include "leftovers/LeftoverSurvey.h"
#include "model/services/SettingsState.h"
#include "platform/AreaLogs.h"
#include "ui/ValueFormatting.h"

#include <QMetaObject>

#include <cmath>

namespace vantry {

DiskLeftoverLook::DiskLeftoverLook(DiskServiceCore& core) : core_(core) {}

void DiskLeftoverLook::scanLeftovers() {
    if (core_.disk.leftoverScanning()) return;
    core_.disk.setLeftoverScanning(true);
    LeftoversPassInput input;
    input.facts = core_.parts.leftovers.appsFacts();
    std::vector<std::string> departed;
    for (const auto& departure : input.facts.departed) departed.push_back(departure.name);
    core_.disk.setDepartedNames(std::move(departed));
    core_.disk.setHeldNames(input.facts.held);
    input.keep = core_.parts.leftovers.ledgers->keepList();
    input.readsOtherAppData = core_.parts.leftovers.readsOtherAppData();
    input.places = core_.parts.places;
    input.fence = leftoverFence(*core_.parts.places);
    core_.disk.setLeftoverProgress(LeftoverScanProgress{0, 10, std::nullopt, 0});
    stop_ = std::make_shared<std::stop_source>();
    runLeftoverScan(QPointer(this), std::move(input), stop_);
}

void DiskLeftoverLook::cancelLeftoverScan() {
    if (stop_) stop_->request_stop();
}

QCoro::Task<> DiskLeftoverLook::runLeftoverScan(QPointer<DiskLeftoverLook> self, LeftoversPassInput input,
                                                std::shared_ptr<std::stop_source> stop) {
    auto parts = self->core_.parts.leftovers;
    QPointer<DiskLeftoverLook> weak = self;
    // Progress comes from the background; each report lands on the main thread.
    auto progress = [weak](const LeftoverScanProgress& report) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, report] {
                if (weak && weak->core_.disk.leftoverScanning()) weak->core_.disk.setLeftoverProgress(report);
            },
            Qt::QueuedConnection);
    };
    auto pending = self->core_.offMain.run(QualityOfService::utility, [input, parts, progress, stop] {
        return runLeftoversPass(input, parts, progress, stop->get_token());
    });
    std::optional<LeftoverScan> scan = co_await pending;
    if (!self) co_return;
    if (self->stop_ == stop) self->stop_.reset();
    self->core_.disk.setLeftoverScanning(false);
    self->core_.disk.setLeftoverProgress(std::nullopt);
    if (!scan || stop->stop_requested()) {
        leftoversLog().notice("leftovers walk stopped — a stopped look shows nothing");
        co_return;
    }
    leftoversLog().notice("leftovers: {} items, {} offerable, {} roots refused", scan->items.size(),
                          LeftoverSelectors::attributedLeftovers(scan->items).size(), scan->unreadableRoots.size());
    self->core_.disk.setLeftoverScan(std::move(*scan));
    self->core_.disk.setLeftoverScanned(true);
}

void DiskLeftoverLook::dropLeftoverItems(const std::set<std::string>& ids) {
    const auto& held = core_.disk.leftoverScan();
    if (!held) return;
    LeftoverScan scan = *held;
    std::erase_if(scan.items, [&](const LeftoverItem& item) { return ids.contains(item.id); });
    core_.animate(2, [this, &scan] { core_.disk.setLeftoverScan(std::move(scan)); });
}

void DiskLeftoverLook::keepLeftover(const LeftoverItem& item) {
    std::vector<std::string> paths;
    for (const auto& path : item.paths) {
        const std::string trimmed = trimTrailingSlashes(path);
        if (trimmed.size() >= 2 && trimmed.starts_with('/')) paths.push_back(trimmed);
    }
    // Through the ledgers' one writer, so a clean page's keep made meanwhile is not lost.
    const auto change = core_.parts.leftovers.ledgers->keep(paths);
    if (!change.refused.empty()) core_.toast(keepListFullMessage(), ToastStyle::error);
    if (const auto* attributed = item.verdict.attributed();
        attributed && attributed->owner.ledgerKey && core_.parts.leftovers.answerKept) {
        core_.parts.leftovers.answerKept(*attributed->owner.ledgerKey);
    }
    dropLeftoverItems({item.id});
}

void DiskLeftoverLook::lookInsideLeftover(const LeftoverItem& item) {
    if (core_.disk.leftoverInside().contains(item.id)) return;
    runLookInside(QPointer(this), item.id, item.paths.empty() ? std::string() : item.paths.front());
}

QCoro::Task<> DiskLeftoverLook::runLookInside(QPointer<DiskLeftoverLook> self, std::string id, std::string folder) {
    auto list = self->core_.parts.leftovers.listFolder;
    auto pending = self->core_.offMain.run(QualityOfService::utility, [list, folder] { return list(folder); });
    auto [children, unreadable] = co_await pending;
    if (!self) co_return;
    self->core_.disk.setLeftoverInside(id, std::move(children), unreadable ? 1 : 0);
}

void DiskLeftoverLook::disposeLeftovers(const std::set<std::string>& ids) {
    const auto& scan = core_.disk.leftoverScan();
    if (!scan) return;
    // Only what the look attributed to a removed app can go, whatever is asked.
    const auto removable = LeftoverSelectors::selectedAttributedLeftoverIDs(ids, scan->items);
    if (removable.empty()) return;
    std::vector<std::string> paths;
    std::string label;
    for (const auto& item : scan->items) {
        if (!removable.contains(item.id)) continue;
        if (label.empty()) label = item.title();
        paths.insert(paths.end(), item.paths.begin(), item.paths.end());
    }
    runDisposeLeftovers(QPointer(this), removable, std::move(paths), std::move(label),
                        core_.settings.values().appRemovalPermanent);
}

QCoro::Task<> DiskLeftoverLook::runDisposeLeftovers(QPointer<DiskLeftoverLook> self, std::set<std::string> ids,
                                                    std::vector<std::string> paths, std::string label, bool permanent) {
    auto reclaim = self->core_.parts.reclaim;
    const auto scope = LeftoverSurvey::removalScope(*self->core_.parts.places);
    auto pending = self->core_.offMain.run(QualityOfService::userInitiated, [reclaim, paths, label, permanent, scope] {
        // What the user picked of a removed app's leftovers: its whole sandbox may go.
        return reclaim(paths, label + " (leftovers)", permanent, scope, DisposalFunnel::Provenance::appLeftover);
    });
    ReclaimOutcome outcome = co_await pending;
    if (!self) co_return;
    if (const auto* failed = std::get_if<ReclaimOutcome::Failed>(&outcome.status)) {
        self->core_.toast(failed->sentence, ToastStyle::error);
        co_return;
    }
    self->dropLeftoverItems(ids);
    if (self->core_.parts.refreshDiskSpace) self->core_.parts.refreshDiskSpace();
    const std::string size = formatSizeGB(outcome.sizeGB);
    self->core_.toast(outcome.recoverable ? "Moved " + size + " to the Trash" : "Removed " + size, ToastStyle::success, "trash");
}

}  // namespace vantry
