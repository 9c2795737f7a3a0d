#include "monitoring/MemoryBreakdown.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

double atLeastZero(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

}  // namespace

MemoryBreakdown MemoryBreakdown::of(const Snapshot& reading) {
    MemoryBreakdown parts;
    const double total = atLeastZero(reading.totalGB);
    parts.wiredGB = std::min(atLeastZero(reading.wiredGB), total);
    parts.compressedGB = std::min(atLeastZero(reading.compressedGB), total - parts.wiredGB);
    const double available = std::min(atLeastZero(reading.freeGB), total - parts.wiredGB - parts.compressedGB);
    parts.cachedFilesGB = std::min(atLeastZero(reading.cachedGB), available);
    parts.freeGB = available - parts.cachedFilesGB;
    parts.appGB = total - parts.wiredGB - parts.compressedGB - available;
    return parts;
}

}  // namespace vantry
