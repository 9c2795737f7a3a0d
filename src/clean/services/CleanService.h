#pragma once

#include "base/Dates.h"
#include "base/Outcome.h"
#include "base/services/OwnedWork.h"
#include "clean/CleanDetecting.h"
#include "clean/CleanLedgerStore.h"
#include "clean/CleanLedgers.h"
#include "clean/CleanRemovalRun.h"
#include "clean/CleanScanner.h"
#include "clean/CleanStopFlag.h"
#include "clean/SmartPlungeActivityPlan.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServiceParts.h"
#include "clean/services/CleanServicing.h"
#include "clean/services/SmartPlungeScheduler.h"
#include "model/ToastMessage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

class CleanCommitRunner;
class SmartPlungeRunner;

// The service behind the Clean page, on the main thread: it starts and stops
// a scan, holds its result and the review's model, runs a clean of what the
// review approved (locally through the removal funnel in batches, and through
// the helper for what needs root) into a receipt and a history record, keeps
// the keep list and the history through the one ledger store, and runs the
// scheduled clean on its background activity. A scan and a clean never run
// together; a scheduled clean runs only while neither does. Observed fields
// notify only when they change. Made once by the app and kept.
class CleanService : public QObject, public CleanServicing {
    Q_OBJECT
public:
    // Disk-space refreshes a running clean asks for come at most this often.
    static constexpr double kSpaceRefreshSeconds = 0.75;
    // This page's name on the removals it tells of.
    static constexpr const char* kRemovalSource = "clean";

    explicit CleanService(CleanServiceParts parts, QObject* parent = nullptr);
    ~CleanService() override;

    // MARK: State
    const std::optional<CleanScanSnapshot>& snapshot() const override { return snapshot_; }
    const std::optional<CleanScanProgress>& scanProgress() const override { return scanProgress_; }
    bool isScanning() const override { return isScanning_; }
    bool isCleaning() const override { return isCleaning_; }
    int cleanedCount() const override { return cleanedCount_; }
    int cleanTotal() const override { return cleanTotal_; }
    const std::optional<CleanReceipt>& lastReceipt() const override { return lastReceipt_; }
    std::int64_t freedSoFar() const override { return freedSoFar_; }
    std::int64_t diskCapacityBytes() const override { return diskCapacityBytes_; }
    const CleanKeepList& keepList() const override { return keepList_; }
    const CleanHistory& history() const override { return history_; }
    bool isPlunging() const override { return isPlunging_; }
    const SmartPlungeLedger& plungeLedger() const override { return plungeLedger_; }
    bool isHydrated() const { return isHydrated_; }
    CleanStage stage() const override;
    CleanSelectionStore& review() override { return *review_; }
    SmartPlungeScheduler& scheduler() { return *scheduler_; }

    // Replaces the snapshot and always reloads the review from it.
    void setSnapshot(std::optional<CleanScanSnapshot> snapshot);

    // MARK: Scan
    void startScan() override;
    // Ends the running scan, which then shows nothing.
    void stopScan() override;

    // MARK: Clean
    QCoro::Task<> clean(std::vector<CleanFinding> approved) override;
    void stopClean() override;
    void dismissReceipt() override;

    // MARK: Ledgers
    QCoro::Task<> hydrate();
    void hydrate(const CleanLedgers& ledgers);
    void reloadHistory() override;
    void keepAlways(const std::vector<CleanFinding>& findings) override;
    void offerAgain(const std::string& path) override;
    void appendHistory(const CleanRecord& record);

    void reveal(const CleanFinding& finding) override;
    std::vector<CleanComparison> snapshotComparisons() const override;
    std::vector<CleanComparison> receiptComparisons() const override;

    // MARK: Progress of a clean
    void noteFreed(std::int64_t total, Date at, bool force);
    void advanceCleanedCount(int count);

    // MARK: Scheduled clean
    QCoro::Task<> plunge(bool scheduled);
    void armPlungeActivity();
    QCoro::Task<> runScheduledPlungeIfDue();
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
    void plungingChanged();
    void plungeLedgerChanged();
    void freedSoFarChanged();
    void keepListChanged();
    void historyChanged();
    void hydratedChanged();
    void diskCapacityChanged();
    void stageChanged();

private:
    // A removal another page made: the findings it took go, the folders
    // that held some of it shrink, and the history is read again.
    void followRemoval(const RemovalNotice& notice);
    // What this clean removed, for the other pages.
    void tellRemovals(const CleanScanSnapshot& looked, const CleanTally& tally);
    static QCoro::Task<> runScan(QPointer<CleanService> self, CleanScanContext context, std::uint64_t generation,
                                 std::stop_token stop);

    // A finished look with the review's layout made ahead of it.
    void showLook(CleanScanSnapshot snapshot, CleanSelectionStore::Prepared review);
    void hydrateNowIfNeeded();
    CleanScanContext scanContext(bool withHelper);
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const;
    void publishPlungeLedger(SmartPlungeLedger ledger, bool notifyAlways);

    void setScanProgress(std::optional<CleanScanProgress> progress);
    void setScanning(bool scanning);
    void setCleaning(bool cleaning);
    void setCleanedCount(int count);
    void setCleanTotal(int total);
    void setLastReceipt(std::optional<CleanReceipt> receipt);
    void setPlunging(bool plunging);
    void setFreedSoFar(std::int64_t bytes);
    void setKeepList(CleanKeepList list);
    void setHistory(CleanHistory history);
    void updateStage();
    // Holds stage notices while several fields change as one, so the page
    // never sees a stage in between.
    struct StageHold {
        explicit StageHold(CleanService& service) : service(service) { ++service.stageHolds_; }
        ~StageHold() {
            --service.stageHolds_;
            service.updateStage();
        }
        CleanService& service;
    };

    CleanServiceParts parts_;
    std::shared_ptr<CleanScanner> scanner_;
    std::shared_ptr<CleanStopFlag> stopFlag_ = std::make_shared<CleanStopFlag>();
    CleanSelectionStore* review_;
    // Declared before the scheduler, so it outlives the scheduler whose wakes call it.
    std::unique_ptr<SmartPlungeRunner> plunges_;
    std::unique_ptr<CleanCommitRunner> commits_;
    std::unique_ptr<SmartPlungeScheduler> scheduler_;

    std::optional<CleanScanSnapshot> snapshot_;
    std::optional<CleanScanProgress> scanProgress_;
    bool isScanning_ = false;
    bool isCleaning_ = false;
    int cleanedCount_ = 0;
    int cleanTotal_ = 0;
    std::optional<CleanReceipt> lastReceipt_;
    bool isPlunging_ = false;
    SmartPlungeLedger plungeLedger_;
    std::int64_t freedSoFar_ = 0;
    CleanKeepList keepList_;
    CleanHistory history_;
    bool isHydrated_ = false;
    std::int64_t diskCapacityBytes_ = 0;
    std::optional<Date> lastSpaceRefreshAt_;
    CleanStage stage_ = CleanStage::invitation;
    int stageHolds_ = 0;

    std::optional<std::stop_source> scanStop_;
    std::uint64_t scanGeneration_ = 0;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
