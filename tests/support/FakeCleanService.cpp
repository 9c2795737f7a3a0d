#include "FakeCleanService.h"

#include <algorithm>

namespace vantry::test {

FakeCleanService::FakeCleanService() = default;

CleanStage FakeCleanService::stage() const {
    return cleanStage(cleaning_, receipt_.has_value(), scanning_, snapshot_.has_value());
}

void FakeCleanService::setSnapshot(std::optional<CleanScanSnapshot> snapshot) {
    snapshot_ = std::move(snapshot);
    review_.apply(snapshot_);
    emit snapshotChanged();
    emit stageChanged();
}

void FakeCleanService::setScanning(bool scanning, std::optional<CleanScanProgress> progress) {
    scanning_ = scanning;
    progress_ = std::move(progress);
    emit scanProgressChanged();
    emit scanningChanged();
    emit stageChanged();
}

void FakeCleanService::setCleaning(bool cleaning, int cleaned, int total) {
    cleaning_ = cleaning;
    cleaned_ = cleaned;
    total_ = total;
    emit cleanedCountChanged();
    emit cleanTotalChanged();
    emit cleaningChanged();
    emit stageChanged();
}

void FakeCleanService::setReceipt(std::optional<CleanReceipt> receipt) {
    receipt_ = std::move(receipt);
    emit receiptChanged();
    emit stageChanged();
}

QCoro::Task<> FakeCleanService::clean(std::vector<CleanFinding> approved) {
    cleans.push_back(std::move(approved));
    co_return;
}

void FakeCleanService::dismissReceipt() {
    ++receiptsDismissed;
    setReceipt(std::nullopt);
}

void FakeCleanService::keepAlways(const std::vector<CleanFinding>& findings) {
    kept.push_back(findings);
    if (!snapshot_) return;
    auto snapshot = *snapshot_;
    std::erase_if(snapshot.findings, [&](const CleanFinding& finding) {
        return std::any_of(findings.begin(), findings.end(),
                           [&](const CleanFinding& kept) { return kept.id() == finding.id(); });
    });
    setSnapshot(std::move(snapshot));
}

void FakeCleanService::setLedger(SmartPlungeLedger value) {
    ledger = std::move(value);
    emit plungeLedgerChanged();
}

void FakeCleanService::setPlungeSchedule(SmartPlungeSchedule schedule) {
    schedulesSet.push_back(schedule);
    ledger.schedule = schedule;
    emit plungeLedgerChanged();
}

// The allowed set (every group when none is stored) gains or loses the
// group and is stored explicitly.
void FakeCleanService::setPlungeGroup(SmartPlungeGroup group, bool enabled) {
    groupsSet.emplace_back(group, enabled);
    std::set<SmartPlungeGroup> groups = ledger.enabledGroups();
    if (enabled) {
        groups.insert(group);
    } else {
        groups.erase(group);
    }
    ledger.groups = groups;
    emit plungeLedgerChanged();
}

}  // namespace vantry::test
