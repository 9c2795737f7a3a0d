/*
 * Turns running CPU tick counters into a busy percentage by comparing each sample with the one
 * before. The first successful read only stores a baseline and returns nothing; a failed read
 * keeps the old baseline, so the next result covers a longer span.
 */
#include "system/CPUSensor.h"

#include <algorithm>

namespace vantry {

CPUSensor::CPUSensor(std::string root)
    : source_([root = std::move(root)] { return readCpuLoadTicks(root); }) {}

CPUSensor::CPUSensor(TickSource source) : source_(std::move(source)) {}

std::optional<double> CPUSensor::sample() {
    auto ticks = source_ ? source_() : std::nullopt;
    if (!ticks) return std::nullopt;
    Counters now{static_cast<std::uint32_t>(ticks->user), static_cast<std::uint32_t>(ticks->system),
                 static_cast<std::uint32_t>(ticks->idle), static_cast<std::uint32_t>(ticks->nice)};
    if (!previous_) {
        previous_ = now;
        return std::nullopt;
    }
    auto delta = [](std::uint32_t later, std::uint32_t earlier) -> std::uint64_t {
        // Unsigned 32-bit subtraction survives one counter wrap: from 4294967290 to 4 gives 10.
        return static_cast<std::uint32_t>(later - earlier);
    };
    std::uint64_t busy = delta(now.user, previous_->user) + delta(now.system, previous_->system) +
                         delta(now.nice, previous_->nice);
    std::uint64_t total = busy + delta(now.idle, previous_->idle);
    previous_ = now;
    // No ticks have passed since the last sample, so there is no ratio to give.
    if (total == 0) return std::nullopt;
    return std::clamp(static_cast<double>(busy) / static_cast<double>(total) * 100.0, 0.0, 100.0);
}

}  // namespace vantry
