#pragma once

#include "apps/DepartureWeighing.h"
#include "apps/services/AppsServiceParts.h"
#include "apps/services/LedgerPasses.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QTimer;

namespace vantry {

class AppArrivals;
class InstalledListScan;
class OwnedWork;

// What the departure watch is handed by the service it runs for.
struct DepartureWatchReach {
    AppsServiceParts& parts;
    OwnedWork& offMain;
    const InstalledListScan& scan;
    AppArrivals& arrivals;
    // The ledger's indexes into the apps state.
    std::function<void(const std::vector<AppLedgerRecord>& records)> publishLedgerIndexes;
    // The departed apps into the apps state (`presence`: the apps on disk now).
    std::function<void(std::vector<AppLedgerRecord> departed, bool quietly, const std::vector<BundleOnDisk>* presence)>
        publishDepartures;
    // What departed apps left offered, or why nothing is said.
    std::function<void()> followUp;
    std::function<void(const std::vector<InstalledApp>& apps)> surveyMissingFootprints;
    std::function<void(std::set<std::string> paths)> forgetInLedger;
    // A survey of the application folders ended.
    std::function<void()> surveyed;
};

// Noticing apps that leave (log categories "app-watch" and "app-ledger"):
// the launch reconcile first, then the folder watcher, each delivery weighed
// one survey at a time, departures that wait on a running copy or the Trash
// rechecked on a timer and as their copies end. At quit all of it stops and
// pending departures are dropped (the next launch finds them).
class DepartureWatch : public QObject {
public:
    explicit DepartureWatch(DepartureWatchReach reach);
    ~DepartureWatch() override;

    // The watcher and the running apps' reading the parts leave empty.
    void setUpSources();
    void setUpTimers();
    void start();
    void stop();
    bool isWatching() const { return watching_; }
    void departuresChanged(const std::set<std::string>& paths);
    void recheckPending();
    bool weighing() const { return surveyRunning_; }
    const std::map<std::string, DepartureWeighing::Pending>& pending() const { return pending_; }
    std::optional<std::chrono::milliseconds> recheckDelay() const;
    std::size_t watchedExits() const { return exitWatches_.size(); }

    enum class ReconcileOutcome { reconciled, uninstallRunning, launchScanRunning };
    bool reconcileRunning() const { return reconcileRunning_; }
    static std::string_view reasonText(ReconcileOutcome outcome);

private:
    struct ExitWatch;
    void scheduleLaunchReconcile();
    static QCoro::Task<> runLaunchReconcile(QPointer<DepartureWatch> self, int generation);
    static QCoro::Task<ReconcileOutcome> attemptLaunchReconcile(QPointer<DepartureWatch> self, bool mayWait);
    void reconcileEnded();
    static QCoro::Task<> runDepartureSurvey(QPointer<DepartureWatch> self, int generation);
    void weighDepartures(const LedgerPasses::Survey& survey,
                         const std::map<std::string, std::vector<ProcessToken>>& running,
                         const std::set<std::string>& trashed, const std::map<std::string, std::string>& trashedIDs);
    void scheduleDepartureRecheck(DepartureWeighing::Clock::time_point now, const std::set<std::string>& running);
    void watchExits(const std::map<std::string, std::vector<ProcessToken>>& running);
    void clearExitWatches();
    void checkExits();
    std::string trashFiles() const;
    DepartureWeighing::Clock::time_point monotonicNow() const;

    AppsServiceParts& parts_;
    OwnedWork& offMain_;
    const InstalledListScan& scan_;
    AppArrivals& arrivals_;
    DepartureWatchReach reach_;
    bool watching_ = false;
    bool reconcileRunning_ = false;
    int reconcileGeneration_ = 0;
    bool surveyAfterReconcile_ = false;
    int watchGeneration_ = 0;
    bool surveyRunning_ = false;
    bool surveyAgain_ = false;
    std::set<std::string> queuedTrashNames_;
    std::map<std::string, DepartureWeighing::Pending> pending_;
    QTimer* recheck_ = nullptr;
    QTimer* exitCheck_ = nullptr;
    std::vector<std::shared_ptr<ExitWatch>> exitWatches_;  // shared: complete only where made
    std::set<ProcessToken> exitTokens_;
};

}  // namespace vantry
