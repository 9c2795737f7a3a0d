#pragma once

#include "model/SystemPressure.h"
#include "platform/Log.h"
#include "platform/MemoryCondition.h"
#include "system/CPUSensor.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vantry {

// A quick picture of how loaded the machine and the app are, for hang
// reports. Used by one caller (the hang watchdog); no lock.
class SystemPressureProbe {
public:
    struct Sources {
        std::function<MemoryPressureLevel()> memoryLevel;
        CPUSensor::TickSource cpuTicks;
        std::function<std::optional<double>()> loadAverage1;
        // The app's own processor time (user + system) in nanoseconds.
        std::function<std::optional<std::uint64_t>()> ownCpuNanos;
        // An uptime clock in nanoseconds that stands still during sleep.
        std::function<std::uint64_t()> uptimeNanos;
        std::int64_t logicalCores = 1;
    };

    // The machine's own sources.
    SystemPressureProbe();
    explicit SystemPressureProbe(Sources sources);

    SystemPressure sample();

    static Sources machineSources();

private:
    double ownBusyFraction();

    Log log_{"diagnostics"};
    Sources sources_;
    CPUSensor cpu_;
    double logicalCores_ = 1;
    struct OwnReading {
        std::uint64_t cpuNanos = 0;
        std::uint64_t atUptime = 0;
    };
    std::optional<OwnReading> lastOwn_;
};

SystemPressure::MemoryLevel systemPressureMemoryLevel(MemoryPressureLevel level);

}  // namespace vantry
