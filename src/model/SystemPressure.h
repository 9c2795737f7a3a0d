#pragma once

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
};

}  // namespace vantry
