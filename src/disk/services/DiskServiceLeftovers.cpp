#include "base/services/BackgroundLane.h"
#include "clean/CleanLedgerStore.h"
#include "disk/services/DiskService.h"
#include "disk/services/DiskState.h"
#include "model/services/SettingsState.h"
#include "platform/AreaLogs.h"
#include "ui/ValueFormatting.h"

#include <QMetaObject>

#include <cmath>

namespace vantry {

void DiskService::scanLeftovers() {
    if (disk_.leftoverScanning()) return;
    disk_.setLeftoverScanning(true);
    LeftoversPassInput input;
    input.facts = parts_.leftovers.appsFacts();
    std::vector<std::string> departed;
    for (const auto& departure : input.facts.departed) departed.push_back(departure.name);
    disk_.setDepartedNames(std::move(departed));
    disk_.setHeldNames(input.facts.held);
    input.keep = parts_.leftovers.ledgers->keepList();
    input.readsOtherAppData = parts_.leftovers.readsOtherAppData();
    input.places = parts_.places;
    input.fence = leftoverFence(*parts_.places);
    disk_.setLeftoverProgress(LeftoverScanProgress{0, 10, std::nullopt, 0});
    leftoverStop_ = std::make_shared<std::stop_source>();
    runLeftoverScan(QPointer(this), std::move(input), leftoverStop_);
}

void DiskService::cancelLeftoverScan() {
    if (leftoverStop_) leftoverStop_->request_stop();
}

QCoro::Task<> DiskService::runLeftoverScan(QPointer<DiskService> self, LeftoversPassInput input,
                                           std::shared_ptr<std::stop_source> stop) {
    auto parts = self->parts_.leftovers;
    QPointer<DiskService> weak = self;
    // Progress comes from the background; each report lands on the main thread.
    auto progress = [weak](const LeftoverScanProgress& report) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, report] {
                if (weak && weak->disk_.leftoverScanning()) weak->disk_.setLeftoverProgress(report);
            },
            Qt::QueuedConnection);
    };
    auto pending = self->offMain_.run(QualityOfService::utility, [input, parts, progress, stop] {
        return runLeftoversPass(input, parts, progress, stop->get_token());
    });
    std::optional<LeftoverScan> scan = co_await pending;
    if (!self) co_return;
    if (self->leftoverStop_ == stop) self->leftoverStop_.reset();
    self->disk_.setLeftoverScanning(false);
    self->disk_.setLeftoverProgress(std::nullopt);
    if (!scan || stop->stop_requested()) {
        leftoversLog().notice("leftovers walk stopped — a stopped look shows nothing");
        co_return;
    }
    leftoversLog().notice("leftovers: {} items, {} offerable, {} roots refused", scan->items.size(),
                          LeftoverSelectors::attributedLeftovers(scan->items).size(), scan->unreadableRoots.size());
    self->disk_.setLeftoverScan(std::move(*scan));
    self->disk_.setLeftoverScanned(true);
}

void DiskService::dropLeftoverItems(const std::set<std::string>& ids) {
    const auto& held = disk_.leftoverScan();
    if (!held) return;
    LeftoverScan scan = *held;
    std::erase_if(scan.items, [&](const LeftoverItem& item) { return ids.contains(item.id); });
    animate(2, [this, &scan] { disk_.setLeftoverScan(std::move(scan)); });
}

void DiskService::keepLeftover(const LeftoverItem& item) {
    std::vector<std::string> paths;
    for (const auto& path : item.paths) {
        const std::string trimmed = trimTrailingSlashes(path);
        if (trimmed.size() >= 2 && trimmed.starts_with('/')) paths.push_back(trimmed);
    }
    // Through the ledgers' one writer, so a clean page's keep made meanwhile is not lost.
    const auto change = parts_.leftovers.ledgers->keep(paths);
    if (!change.refused.empty()) toast(keepListFullMessage(), ToastStyle::error);
    if (const auto* attributed = item.verdict.attributed();
        attributed && attributed->owner.ledgerKey && parts_.leftovers.answerKept) {
        parts_.leftovers.answerKept(*attributed->owner.ledgerKey);
    }
    dropLeftoverItems({item.id});
}

void DiskService::lookInsideLeftover(const LeftoverItem& item) {
    if (disk_.leftoverInside().contains(item.id)) return;
    runLookInside(QPointer(this), item.id, item.paths.empty() ? std::string() : item.paths.front());
}

QCoro::Task<> DiskService::runLookInside(QPointer<DiskService> self, std::string id, std::string folder) {
    auto list = self->parts_.leftovers.listFolder;
    auto pending = self->offMain_.run(QualityOfService::utility, [list, folder] { return list(folder); });
    auto [children, unreadable] = co_await pending;
    if (!self) co_return;
    self->disk_.setLeftoverInside(id, std::move(children), unreadable ? 1 : 0);
}

void DiskService::disposeLeftovers(const std::set<std::string>& ids) {
    const auto& scan = disk_.leftoverScan();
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
                        settings_.values().appRemovalPermanent);
}

QCoro::Task<> DiskService::runDisposeLeftovers(QPointer<DiskService> self, std::set<std::string> ids,
                                               std::vector<std::string> paths, std::string label, bool permanent) {
    auto reclaim = self->parts_.reclaim;
    const auto scope = DeletionGuard::defaultScope(self->parts_.places->home());
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [reclaim, paths, label, permanent, scope] {
        // What the user picked of a removed app's leftovers: its whole sandbox may go.
        return reclaim(paths, label + " (leftovers)", permanent, scope, DisposalFunnel::Provenance::appLeftover);
    });
    ReclaimOutcome outcome = co_await pending;
    if (!self) co_return;
    if (const auto* failed = std::get_if<ReclaimOutcome::Failed>(&outcome.status)) {
        self->toast(failed->sentence, ToastStyle::error);
        co_return;
    }
    self->dropLeftoverItems(ids);
    if (self->parts_.refreshDiskSpace) self->parts_.refreshDiskSpace();
    const std::string size = formatSizeGB(outcome.sizeGB);
    self->toast(outcome.recoverable ? "Moved " + size + " to the Trash" : "Removed " + size, ToastStyle::success, "trash");
}

}  // namespace vantry
