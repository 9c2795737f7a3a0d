#pragma once

#include <chrono>
#include <cstdint>

namespace vantry {

// The machine's pressure at one moment, as a hang report carries it.
struct SystemPressure {
    // One-byte raw values are the stored form in the hang marker.
    enum class MemoryLevel : std::uint8_t { unknown = 0, normal = 1, warn = 2, critical = 3 };

    MemoryLevel memory = MemoryLevel::unknown;
    double busyFraction = 0;           // whole machine, 0...1
    double ownBusyFraction = 0;        // this process over all logical cores, 0...1
    double runQueuePerCore = 0;        // 1-minute load average / logical cores
    double watchdogLatenessRatio = 0;  // filled by the hang watchdog's source, if at all

    friend bool operator==(const SystemPressure&, const SystemPressure&) = default;

    // Whether a main-thread stall of this length is explained by the machine
    // as a whole rather than by the app. A stall at or beyond `severeNanos`
    // is never explained, except under critical memory pressure.
    bool explainsStall(std::chrono::nanoseconds stall, std::uint64_t severeNanos) const {
        if (memory == MemoryLevel::critical) return true;
        const std::uint64_t stallNanos = stall.count() < 0 ? 0 : static_cast<std::uint64_t>(stall.count());
        if (stallNanos >= severeNanos) return false;
        const double othersShare = busyFraction - ownBusyFraction > 0 ? busyFraction - ownBusyFraction : 0.0;
        if (watchdogLatenessRatio >= 1.0 && ownBusyFraction <= othersShare) return true;
        if (memory == MemoryLevel::warn && runQueuePerCore >= 1.5) return true;
        if (busyFraction - ownBusyFraction >= 0.95 && runQueuePerCore >= 2.0) return true;
        return false;
    }
};

}  // namespace vantry
