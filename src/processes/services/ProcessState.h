#pragma once

#include "model/NavigationSelections.h"
#include "model/OrphanedProcess.h"
#include "model/Snapshot.h"
#include "processes/AppActivationLog.h"
#include "processes/AppProcessorTrail.h"
#include "processes/ProcessHistory.h"
#include "processes/ProcessRankings.h"
#include "processes/ProcessSnapshot.h"
#include "processes/RelaunchRecipe.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vantry {

// What the app last learned about processes: the latest scan, its rankings,
// the paused and audio pids, orphans and the process list's view state. Main
// thread only. Setters of fields with value equality notify only on a change;
// the others notify on every write.
class ProcessState : public QObject {
    Q_OBJECT
public:
    explicit ProcessState(QObject* parent = nullptr);

    // The ring of recent scans, installed once at launch. Not observed.
    const std::shared_ptr<ProcessHistory>& history() const { return history_; }
    void setHistory(std::shared_ptr<ProcessHistory> history) { history_ = std::move(history); }

    const std::optional<ProcessSnapshot>& snapshot() const { return *snapshot_; }
    // The latest scan, held without a copy (nothing when none): a scan never
    // changes once set, so a holder off the main thread reads it safely.
    std::shared_ptr<const ProcessSnapshot> sharedSnapshot() const;
    void setSnapshot(std::optional<ProcessSnapshot> snapshot);
    // The signer pass found nothing to add to the snapshot held: it is
    // marked resolved in place, with no signal (its processes are unchanged).
    void markSignersResolved();

    const ProcessRankings& rankings() const { return rankings_; }
    void setRankings(ProcessRankings rankings);

    // Processes this app has stopped and not yet continued. Not persisted.
    const std::set<std::int32_t>& suspendedPids() const { return suspendedPids_; }
    void setSuspendedPids(std::set<std::int32_t> pids);
    // One observed change each, only when the set really changes.
    void insertSuspended(const std::vector<std::int32_t>& pids);
    void removeSuspended(const std::vector<std::int32_t>& pids);

    const AppActivationLog& activation() const { return activation_; }
    void setActivation(AppActivationLog activation);

    const std::set<std::int32_t>& audioPids() const { return audioPids_; }
    void setAudioPids(std::set<std::int32_t> pids);

    const AppProcessorTrail& processorTrail() const { return processorTrail_; }
    void setProcessorTrail(AppProcessorTrail trail);

    const std::vector<OrphanedProcess>& orphans() const { return orphans_; }
    void setOrphans(std::vector<OrphanedProcess> orphans);

    // The last memory hog the user quit, with what it takes to start it again.
    const std::optional<Hog>& lastQuitHog() const { return lastQuitHog_; }
    const std::optional<RelaunchRecipe>& lastQuitLaunch() const { return lastQuitLaunch_; }
    void setLastQuitHog(std::optional<Hog> hog, std::optional<RelaunchRecipe> launch = std::nullopt);

    // View state.
    ProcView procView() const { return procView_; }
    void setProcView(ProcView view);
    std::optional<int> detailPid() const { return detailPid_; }
    void setDetailPid(std::optional<int> pid);
    std::optional<int> confirmingQuitPid() const { return confirmingQuitPid_; }
    void setConfirmingQuitPid(std::optional<int> pid);

signals:
    void snapshotChanged();
    void rankingsChanged();
    void suspendedPidsChanged();
    void activationChanged();
    void audioPidsChanged();
    void processorTrailChanged();
    void orphansChanged();
    void lastQuitHogChanged();
    void viewStateChanged();

private:
    std::shared_ptr<ProcessHistory> history_;
    std::shared_ptr<std::optional<ProcessSnapshot>> snapshot_ = std::make_shared<std::optional<ProcessSnapshot>>();
    ProcessRankings rankings_;
    std::set<std::int32_t> suspendedPids_;
    AppActivationLog activation_;
    std::set<std::int32_t> audioPids_;
    AppProcessorTrail processorTrail_;
    std::vector<OrphanedProcess> orphans_;
    std::optional<Hog> lastQuitHog_;
    std::optional<RelaunchRecipe> lastQuitLaunch_;
    ProcView procView_ = ProcView::processes;
    std::optional<int> detailPid_;
    std::optional<int> confirmingQuitPid_;
};

}  // namespace vantry
