/*
 * Records each walker's counts in a shared tally and emits the summed progress when the throttle
 * allows it.
 */
#include "disk/ScanReporter.h"

#include "platform/UptimeClock.h"

namespace vantry {

ScanReporter::ScanReporter(std::size_t roots, Emit emit, Uptime uptime)
    : tally_(roots), gate_{512, 0.08, 0, std::nullopt}, emit_(std::move(emit)), uptime_(std::move(uptime)) {
    if (!uptime_) uptime_ = [] { return static_cast<double>(uptimeNanos()) / 1e9; };
}

void ScanReporter::report(const std::string& path, std::int64_t bytes, int files, std::size_t rootIndex) {
    const auto sum = tally_.set(rootIndex, bytes, files);
    {
        std::lock_guard lock(gateMutex_);
        if (!gate_.allows(uptime_())) return;
    }
    // Emitted after the gate's lock is released, so a slow receiver does not hold other walkers at
    // the gate.
    if (emit_) emit_(ScanProgress{sum.files, sum.bytes, path, 0});
}

}  // namespace vantry
