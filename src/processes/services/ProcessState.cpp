#include "processes/services/ProcessState.h"

#include "base/services/StateFields.h"

namespace vantry {

ProcessState::ProcessState(QObject* parent) : QObject(parent) {}

std::shared_ptr<const ProcessSnapshot> ProcessState::sharedSnapshot() const {
    if (!snapshot_->has_value()) return nullptr;
    return std::shared_ptr<const ProcessSnapshot>(snapshot_, &**snapshot_);
}

void ProcessState::setSnapshot(std::optional<ProcessSnapshot> snapshot) {
    // Written in place when nobody shares it, so a reference taken from
    // snapshot() keeps naming the latest scan as it always did.
    if (snapshot_.use_count() == 1) {
        *snapshot_ = std::move(snapshot);
    } else {
        snapshot_ = std::make_shared<std::optional<ProcessSnapshot>>(std::move(snapshot));
    }
    emit snapshotChanged();
}

void ProcessState::markSignersResolved() {
    if (!*snapshot_ || (*snapshot_)->signersResolved) return;
    // A reader may share the held snapshot: it gets its own copy first.
    if (snapshot_.use_count() == 1) {
        (*snapshot_)->signersResolved = true;
        return;
    }
    auto copy = std::make_shared<std::optional<ProcessSnapshot>>(*snapshot_);
    (*copy)->signersResolved = true;
    snapshot_ = std::move(copy);
}

void ProcessState::setRankings(ProcessRankings rankings) {
    rankings_ = std::move(rankings);
    emit rankingsChanged();
}

void ProcessState::setSuspendedPids(std::set<std::int32_t> pids) {
    if (assignIfChanged(suspendedPids_, std::move(pids))) emit suspendedPidsChanged();
}

void ProcessState::insertSuspended(const std::vector<std::int32_t>& pids) {
    auto next = suspendedPids_;
    next.insert(pids.begin(), pids.end());
    setSuspendedPids(std::move(next));
}

void ProcessState::removeSuspended(const std::vector<std::int32_t>& pids) {
    auto next = suspendedPids_;
    for (auto pid : pids) next.erase(pid);
    setSuspendedPids(std::move(next));
}

void ProcessState::setActivation(AppActivationLog activation) {
    if (assignIfChanged(activation_, std::move(activation))) emit activationChanged();
}

void ProcessState::setAudioPids(std::set<std::int32_t> pids) {
    if (assignIfChanged(audioPids_, std::move(pids))) emit audioPidsChanged();
}

void ProcessState::setProcessorTrail(AppProcessorTrail trail) {
    if (assignIfChanged(processorTrail_, std::move(trail))) emit processorTrailChanged();
}

void ProcessState::setOrphans(std::vector<OrphanedProcess> orphans) {
    if (assignIfChanged(orphans_, std::move(orphans))) emit orphansChanged();
}

void ProcessState::setLastQuitHog(std::optional<Hog> hog, std::optional<RelaunchRecipe> launch) {
    lastQuitHog_ = std::move(hog);
    lastQuitLaunch_ = std::move(launch);
    emit lastQuitHogChanged();
}

void ProcessState::setProcView(ProcView view) {
    if (assignIfChanged(procView_, view)) emit viewStateChanged();
}

void ProcessState::setDetailPid(std::optional<int> pid) {
    if (assignIfChanged(detailPid_, pid)) emit viewStateChanged();
}

void ProcessState::setConfirmingQuitPid(std::optional<int> pid) {
    if (assignIfChanged(confirmingQuitPid_, pid)) emit viewStateChanged();
}

}  // namespace vantry
