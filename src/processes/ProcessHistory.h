#pragma once

#include "base/Dates.h"
#include "processes/ProcessScanner.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One process as the history keeps it: a few words each, its name shared
// with the scan before while it stays the same, so ninety scans of a full
// table hold little more than their figures.
struct HistoricalProcess {
    std::int32_t pid = 0;
    double footprintGB = 0;
    double cpuPct = 0;
    std::shared_ptr<const std::string> name;
    const std::string& displayName() const;
};

// One scan in compact form: one record a pid, in pid order.
struct HistoricalSnapshot {
    Date at{};
    std::vector<HistoricalProcess> processes;
    // The record for `pid`, or nullptr.
    const HistoricalProcess* find(std::int32_t pid) const;
};

// The recent past of the process table: the last `capacity` scans in compact
// form (90 at one scan every 10 s is about a quarter of an hour), the latest
// full snapshot and the cursor carried between scans. Main thread only; it is
// never saved.
class ProcessHistory {
public:
    explicit ProcessHistory(std::size_t capacity = 90);

    std::size_t capacity() const { return capacity_; }
    // Oldest first.
    const std::deque<HistoricalSnapshot>& snapshots() const { return snapshots_; }

    // The last snapshot recorded, in full, shared with whoever recorded it
    // (a scan never changes once made); nothing before the first record.
    std::shared_ptr<const ProcessSnapshot> latest;
    // The counters the next scan measures against, shared with the scan that
    // reads them (never changed once kept): a tick hands them on uncopied.
    std::shared_ptr<const ScanCursor> cursor = std::make_shared<const ScanCursor>(ScanCursor::empty());

    // Keeps the snapshot as `latest` and appends its compact form, dropping
    // the oldest beyond the capacity.
    void record(std::shared_ptr<const ProcessSnapshot> snapshot);
    void record(const ProcessSnapshot& snapshot);

    // The newest stored snapshot taken at or before `time`; the oldest when
    // none is that old; nothing only when the history is empty.
    const HistoricalSnapshot* snapshotAtOrBefore(Date time) const;

private:
    std::size_t capacity_;
    std::deque<HistoricalSnapshot> snapshots_;
};

}  // namespace vantry
