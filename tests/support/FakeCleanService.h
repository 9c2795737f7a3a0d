#pragma once

#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"

#include <QObject>

#include <string>
#include <utility>
#include <vector>

namespace vantry::test {

// The clean service as the Clean views see it, with state a test sets and
// every call recorded. It signals as the real one does.
class FakeCleanService : public QObject, public CleanServicing {
    Q_OBJECT
public:
    FakeCleanService();

    // State, each setter signalling as the service does.
    void setSnapshot(std::optional<CleanScanSnapshot> snapshot);
    void setScanning(bool scanning, std::optional<CleanScanProgress> progress = std::nullopt);
    void setCleaning(bool cleaning, int cleaned = 0, int total = 0);
    void setReceipt(std::optional<CleanReceipt> receipt);
    void setLedger(SmartPlungeLedger value);
    std::int64_t capacity = 0;
    std::vector<CleanComparison> comparisons;
    SmartPlungeLedger ledger;
    CleanHistory storedHistory;  // what the ledgers hold; read in by reloadHistory

    // What the views asked for.
    int scansStarted = 0;
    int scansStopped = 0;
    int cleansStopped = 0;
    int receiptsDismissed = 0;
    int historyReloads = 0;
    std::vector<std::vector<CleanFinding>> cleans;
    std::vector<std::vector<CleanFinding>> kept;
    std::vector<std::string> revealed;
    // The scheduled clean's writes, each applied to `ledger` as the service does.
    std::vector<SmartPlungeSchedule> schedulesSet;
    std::vector<std::pair<SmartPlungeGroup, bool>> groupsSet;

    const std::optional<CleanScanSnapshot>& snapshot() const override { return snapshot_; }
    const std::optional<CleanScanProgress>& scanProgress() const override { return progress_; }
    bool isScanning() const override { return scanning_; }
    bool isCleaning() const override { return cleaning_; }
    int cleanedCount() const override { return cleaned_; }
    int cleanTotal() const override { return total_; }
    const std::optional<CleanReceipt>& lastReceipt() const override { return receipt_; }
    std::int64_t freedSoFar() const override { return 0; }
    std::int64_t diskCapacityBytes() const override { return capacity; }
    const CleanKeepList& keepList() const override { return keepList_; }
    const CleanHistory& history() const override { return history_; }
    void reveal(const CleanFinding& finding) override { revealed.push_back(finding.path); }
    void stopScan() override { ++scansStopped; }
    bool isPlunging() const override { return false; }
    const SmartPlungeLedger& plungeLedger() const override { return ledger; }
    CleanStage stage() const override;
    CleanSelectionStore& review() override { return review_; }
    void startScan() override { ++scansStarted; }
    QCoro::Task<> clean(std::vector<CleanFinding> approved) override;
    void stopClean() override { ++cleansStopped; }
    void dismissReceipt() override;
    void reloadHistory() override {
        ++historyReloads;
        history_ = storedHistory;
    }
    void keepAlways(const std::vector<CleanFinding>& findings) override;
    void offerAgain(const std::string&) override {}
    std::vector<CleanComparison> snapshotComparisons() const override { return comparisons; }
    std::vector<CleanComparison> receiptComparisons() const override { return comparisons; }
    void setPlungeSchedule(SmartPlungeSchedule schedule) override;
    void setPlungeGroup(SmartPlungeGroup group, bool enabled) override;

signals:
    void snapshotChanged();
    void scanProgressChanged();
    void scanningChanged();
    void cleaningChanged();
    void cleanedCountChanged();
    void cleanTotalChanged();
    void receiptChanged();
    void diskCapacityChanged();
    void stageChanged();
    void plungeLedgerChanged();

private:
    std::optional<CleanScanSnapshot> snapshot_;
    std::optional<CleanScanProgress> progress_;
    bool scanning_ = false;
    bool cleaning_ = false;
    int cleaned_ = 0;
    int total_ = 0;
    std::optional<CleanReceipt> receipt_;
    CleanKeepList keepList_;
    CleanHistory history_;
    CleanSelectionStore review_;
};

}  // namespace vantry::test
