#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace vantry {

// Decides when a long job may report progress again: at the latest after
// `everyItems` items, or when `minimumGap` seconds have passed since the last
// report; the first item always reports. Times are seconds of system uptime.
struct ReportThrottle {
    std::int64_t everyItems = std::numeric_limits<std::int64_t>::max();
    double minimumGap = 0;
    std::int64_t itemsSinceReport = 0;
    std::optional<double> lastReportAt;

    // Counts one finished item and answers whether a report may go now; an
    // allowed report restarts the count and the gap.
    bool allows(double now) {
        itemsSinceReport++;
        bool allowed = !lastReportAt || itemsSinceReport >= everyItems || now - *lastReportAt >= minimumGap;
        if (allowed) {
            itemsSinceReport = 0;
            lastReportAt = now;
        }
        return allowed;
    }
};

}  // namespace vantry
