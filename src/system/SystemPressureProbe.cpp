#include "system/SystemPressureProbe.h"

#include "platform/HostKernel.h"
#include "platform/MemoryCounters.h"
#include "platform/UptimeClock.h"
#include "system/HostFacts.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace vantry {

namespace {

std::optional<std::uint64_t> clockNanos(clockid_t clock) {
    timespec value{};
    if (::clock_gettime(clock, &value) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(value.tv_sec) * 1'000'000'000ull + static_cast<std::uint64_t>(value.tv_nsec);
}

}  // namespace

SystemPressure::MemoryLevel systemPressureMemoryLevel(MemoryPressureLevel level) {
    // By name: the two enumerations list their cases in different orders.
    switch (level) {
        case MemoryPressureLevel::normal: return SystemPressure::MemoryLevel::normal;
        case MemoryPressureLevel::warn: return SystemPressure::MemoryLevel::warn;
        case MemoryPressureLevel::critical: return SystemPressure::MemoryLevel::critical;
        case MemoryPressureLevel::unknown: return SystemPressure::MemoryLevel::unknown;
    }
    return SystemPressure::MemoryLevel::unknown;
}

SystemPressureProbe::Sources SystemPressureProbe::machineSources() {
    // Read four times a second: the files stay open and their text is parsed
    // in place, so a reading walks no path and allocates nothing.
    struct Files {
        KernelFileReader pressure{"/proc/pressure/memory"};
        KernelFileReader meminfo{"/proc/meminfo"};
        KernelFileReader stat{"/proc/stat"};
        KernelFileReader loadavg{"/proc/loadavg"};
    };
    auto files = std::make_shared<Files>();
    Sources sources;
    sources.memoryLevel = [files] {
        std::optional<MemoryStallAverages> stalls;
        if (auto text = files->pressure.read()) stalls = parseMemoryStallAverages(*text);
        std::optional<double> available;
        if (auto text = files->meminfo.read()) available = memoryAvailableFraction(*text);
        return memoryPressureLevel(stalls, available);
    };
    sources.cpuTicks = [files]() -> std::optional<CpuLoadTicks> {
        auto text = files->stat.read();
        return text ? parseCpuLoadTicks(*text) : std::nullopt;
    };
    sources.loadAverage1 = [files]() -> std::optional<double> {
        auto text = files->loadavg.read();
        auto averages = text ? parseLoadAverages(*text) : std::nullopt;
        return averages ? std::optional(averages->one) : std::nullopt;
    };
    sources.ownCpuNanos = [] { return clockNanos(CLOCK_PROCESS_CPUTIME_ID); };
    sources.uptimeNanos = [] { return uptimeNanos(); };
    sources.logicalCores = coreCounts().logical;
    return sources;
}

SystemPressureProbe::SystemPressureProbe() : SystemPressureProbe(machineSources()) {}

SystemPressureProbe::SystemPressureProbe(Sources sources)
    : sources_(std::move(sources)),
      cpu_(sources_.cpuTicks),
      logicalCores_(static_cast<double>(std::max<std::int64_t>(sources_.logicalCores, 1))) {}

SystemPressure SystemPressureProbe::sample() {
    SystemPressure pressure;
    pressure.memory = systemPressureMemoryLevel(sources_.memoryLevel ? sources_.memoryLevel()
                                                                     : MemoryPressureLevel::unknown);
    pressure.busyFraction = cpu_.sample().value_or(0) / 100.0;
    pressure.ownBusyFraction = ownBusyFraction();
    auto load = sources_.loadAverage1 ? sources_.loadAverage1() : std::nullopt;
    pressure.runQueuePerCore = load.value_or(0) / logicalCores_;
    pressure.watchdogLatenessRatio = 0;
    return pressure;
}

double SystemPressureProbe::ownBusyFraction() {
    std::uint64_t now = sources_.uptimeNanos ? sources_.uptimeNanos() : 0;
    auto cpu = sources_.ownCpuNanos ? sources_.ownCpuNanos() : std::nullopt;
    if (!cpu) {
        log_.debug("own CPU unavailable — proc_pid_rusage refused");
        return 0;
    }
    double fraction = 0;
    if (lastOwn_ && now > lastOwn_->atUptime && *cpu >= lastOwn_->cpuNanos) {
        fraction = static_cast<double>(*cpu - lastOwn_->cpuNanos) /
                   (logicalCores_ * static_cast<double>(now - lastOwn_->atUptime));
        fraction = std::clamp(fraction, 0.0, 1.0);
    }
    lastOwn_ = OwnReading{*cpu, now};
    return fraction;
}

}  // namespace vantry
