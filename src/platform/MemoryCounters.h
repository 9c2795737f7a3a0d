#pragma once

#include "platform/MemoryCondition.h"

#include <optional>
#include <string_view>

namespace vantry {

// The machine's memory in GB (bytes / 10^9), read from /proc/meminfo:
// total = MemTotal; free = MemAvailable; wired = Unevictable + SUnreclaim +
// KernelStack + PageTables; compressed = Zswap (0 without zswap); cached =
// Buffers + Cached - Shmem; app = total - free - wired - compressed (never
// below 0); swap used = SwapTotal - SwapFree. An unreadable file, or one
// without MemTotal or MemAvailable, gives all zeros (total 0 tells the reader
// that nothing was known).
struct MemoryCounters {
    double total = 0;
    double free = 0;
    double app = 0;
    double wired = 0;
    double compressed = 0;
    double cached = 0;
    double swapUsed = 0;
};
MemoryCounters readMemoryCounters(std::string_view root = {});
// The same from /proc/meminfo's text already read.
MemoryCounters parseMemoryCounters(std::string_view meminfoText);

// The pressure lines of /proc/pressure/memory ("some avg10=..." and
// "full avg10=...").
struct MemoryStallAverages {
    std::optional<double> someAvg10;
    std::optional<double> fullAvg10;
};
std::optional<MemoryStallAverages> readMemoryStallAverages(std::string_view root = {});
// The same from the pressure file's text already read.
std::optional<MemoryStallAverages> parseMemoryStallAverages(std::string_view text);
// MemAvailable over MemTotal from /proc/meminfo's text; nothing unless both read.
std::optional<double> memoryAvailableFraction(std::string_view meminfoText);

// The memory-pressure level from PSI and MemAvailable: critical when "full
// avg10" >= 10 or MemAvailable < 5 % of MemTotal; warn when "some avg10" >= 10
// or MemAvailable < 15 %; else normal; unknown when neither can be read. A
// failed read is never taken for calm or for an emergency.
MemoryPressureLevel readMemoryPressureLevel(std::string_view root = {});

// The same rule over readings already taken (for the watchdog and tests).
MemoryPressureLevel memoryPressureLevel(const std::optional<MemoryStallAverages>& stalls,
                                        std::optional<double> availableFraction);

}  // namespace vantry
