#include "processes/ProcessHistory.h"

namespace vantry {

ProcessHistory::ProcessHistory(std::size_t capacity) : capacity_(capacity) {}

void ProcessHistory::record(const ProcessSnapshot& snapshot) { record(std::make_shared<const ProcessSnapshot>(snapshot)); }

void ProcessHistory::record(std::shared_ptr<const ProcessSnapshot> shared) {
    if (!shared) return;
    latest = std::move(shared);
    const ProcessSnapshot& snapshot = *latest;
    HistoricalSnapshot compact;
    compact.at = snapshot.at;
    compact.byPid.reserve(snapshot.processes().size());
    for (const auto& process : snapshot.processes()) {
        compact.byPid.insert_or_assign(process.pid,
                                       HistoricalProcess{process.footprintGB, process.cpuPct, process.displayName()});
    }
    snapshots_.push_back(std::move(compact));
    while (snapshots_.size() > capacity_) snapshots_.pop_front();
}

const HistoricalSnapshot* ProcessHistory::snapshotAtOrBefore(Date time) const {
    if (snapshots_.empty()) return nullptr;
    for (auto it = snapshots_.rbegin(); it != snapshots_.rend(); ++it) {
        if (it->at <= time) return &*it;
    }
    return &snapshots_.front();
}

}  // namespace vantry
