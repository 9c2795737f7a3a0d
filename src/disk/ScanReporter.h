#pragma once

#include "disk/ScanProgress.h"
#include "files/FileInventory.h"
#include "files/ReportThrottle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace vantry {

// Sums the running counts of a scan's walkers and passes a report on at
// most every 0.08 s, unless 512 reports were held back since the last one;
// the first always passes. Reports held back are dropped: the next one
// carries newer totals. Safe to call from any thread.
class ScanReporter {
public:
    using Emit = std::function<void(const ScanProgress&)>;
    using Uptime = std::function<double()>;  // seconds of the monotonic clock

    // One slot per root of the scan's root list.
    ScanReporter(std::size_t roots, Emit emit, Uptime uptime = {});

    // The running counts of the walker of one root.
    void report(const std::string& path, std::int64_t bytes, int files, std::size_t rootIndex);

private:
    WalkTally tally_;
    std::mutex gateMutex_;
    ReportThrottle gate_;
    Emit emit_;
    Uptime uptime_;
};

}  // namespace vantry
