#include "processes/ProcessHistory.h"

#include <algorithm>

namespace vantry {

namespace {

bool pidBefore(const HistoricalProcess& record, std::int32_t pid) { return record.pid < pid; }

}  // namespace

const std::string& HistoricalProcess::displayName() const {
    static const std::string none;
    return name ? *name : none;
}

const HistoricalProcess* HistoricalSnapshot::find(std::int32_t pid) const {
    auto it = std::lower_bound(processes.begin(), processes.end(), pid, pidBefore);
    return it != processes.end() && it->pid == pid ? &*it : nullptr;
}

ProcessHistory::ProcessHistory(std::size_t capacity) : capacity_(capacity) {}

void ProcessHistory::record(const ProcessSnapshot& snapshot) { record(std::make_shared<const ProcessSnapshot>(snapshot)); }

void ProcessHistory::record(std::shared_ptr<const ProcessSnapshot> shared) {
    if (!shared) return;
    latest = std::move(shared);
    const ProcessSnapshot& snapshot = *latest;
    const auto& processes = snapshot.processes();
    // Scan order sorted by pid; a pid scanned twice keeps its later record.
    std::vector<const TrackedProcess*> order;
    order.reserve(processes.size());
    for (const auto& process : processes) order.push_back(&process);
    std::stable_sort(order.begin(), order.end(),
                     [](const TrackedProcess* a, const TrackedProcess* b) { return a->pid < b->pid; });
    HistoricalSnapshot compact;
    compact.at = snapshot.at;
    compact.processes.reserve(order.size());
    const std::vector<HistoricalProcess>* previous = snapshots_.empty() ? nullptr : &snapshots_.back().processes;
    auto before = previous ? previous->begin() : std::vector<HistoricalProcess>::const_iterator{};
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && order[i + 1]->pid == order[i]->pid) continue;
        const TrackedProcess& process = *order[i];
        std::string name = process.displayName();
        std::shared_ptr<const std::string> shared;
        if (previous) {
            before = std::lower_bound(before, previous->end(), process.pid, pidBefore);
            if (before != previous->end() && before->pid == process.pid && before->name && *before->name == name)
                shared = before->name;
        }
        if (!shared) shared = std::make_shared<const std::string>(std::move(name));
        compact.processes.push_back(HistoricalProcess{process.pid, process.footprintGB, process.cpuPct, std::move(shared)});
    }
    compact.processes.shrink_to_fit();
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
