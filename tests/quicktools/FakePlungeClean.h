#pragma once

#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"

#include <QObject>

#include <utility>
#include <vector>

namespace vantry::test {

// The clean service as Quick Plunge sees it: a ledger and a last scan the
// test sets, and the two writes the panel may make, applied to the ledger
// as the service does and recorded. It signals as the real one does.
class FakePlungeClean : public QObject, public CleanServicing {
    Q_OBJECT
public:
    SmartPlungeLedger ledger;
    std::vector<SmartPlungeSchedule> schedulesSet;
    std::vector<std::pair<SmartPlungeGroup, bool>> groupsSet;

    void setLedger(SmartPlungeLedger value);
    void setSnapshot(std::optional<CleanScanSnapshot> value);

    void setPlungeSchedule(SmartPlungeSchedule schedule) override;
    void setPlungeGroup(SmartPlungeGroup group, bool enabled) override;

    const std::optional<CleanScanSnapshot>& snapshot() const override { return snapshot_; }
    const SmartPlungeLedger& plungeLedger() const override { return ledger; }

    // Nothing else of the service is used by the panel.
    const std::optional<CleanScanProgress>& scanProgress() const override { return progress_; }
    bool isScanning() const override { return false; }
    bool isCleaning() const override { return false; }
    int cleanedCount() const override { return 0; }
    int cleanTotal() const override { return 0; }
    const std::optional<CleanReceipt>& lastReceipt() const override { return receipt_; }
    std::int64_t freedSoFar() const override { return 0; }
    std::int64_t diskCapacityBytes() const override { return 0; }
    const CleanKeepList& keepList() const override { return keepList_; }
    const CleanHistory& history() const override { return history_; }
    void reveal(const CleanFinding&) override {}
    void stopScan() override {}
    bool isPlunging() const override { return false; }
    CleanStage stage() const override { return CleanStage::invitation; }
    CleanSelectionStore& review() override { return review_; }
    void startScan() override {}
    QCoro::Task<> clean(std::vector<CleanFinding>) override { co_return; }
    void stopClean() override {}
    void dismissReceipt() override {}
    void reloadHistory() override {}
    void keepAlways(const std::vector<CleanFinding>&) override {}
    void offerAgain(const std::string&) override {}
    std::vector<CleanComparison> snapshotComparisons() const override { return {}; }
    std::vector<CleanComparison> receiptComparisons() const override { return {}; }

signals:
    void plungeLedgerChanged();
    void snapshotChanged();

private:
    std::optional<CleanScanSnapshot> snapshot_;
    std::optional<CleanScanProgress> progress_;
    std::optional<CleanReceipt> receipt_;
    CleanKeepList keepList_;
    CleanHistory history_;
    CleanSelectionStore review_;
};

}  // namespace vantry::test
