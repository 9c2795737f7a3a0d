#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Facts about the machine, asked afresh on every call. Each takes the root
// folder of /proc, /sys and /etc ("" on the machine, a recorded tree in tests).
//
// Linux has no sysctl names of its own for the facts the app asks about, so
// the names the app uses are answered from their Linux sources:
//   "machdep.cpu.brand_string"   /proc/cpuinfo model name
//   "hw.memsize"                 MemTotal in bytes
//   "hw.logicalcpu", "hw.ncpu"   online processors
//   "hw.perflevel0.logicalcpu"   /sys/devices/cpu_core/cpus (hybrid processors)
//   "hw.perflevel1.logicalcpu"   /sys/devices/cpu_atom/cpus
// Every other name reads /proc/sys with dots as slashes ("kernel.ostype").

std::optional<std::string> sysctlString(std::string_view name, std::string_view root = {});
std::optional<std::int64_t> sysctlInteger(std::string_view name, std::string_view root = {});

// /proc/stat "btime"; nothing when it cannot be read or is below 1 s.
std::optional<Date> bootTime(std::string_view root = {});
// The same from /proc/stat's text already read.
std::optional<Date> bootTimeOfStat(std::string_view statText);

// Seconds from the boot time to `now`, never below 0; without a boot time the
// system's own uptime.
double uptimeSeconds(std::string_view root = {}, Date now = std::chrono::system_clock::now());
// The same with the boot time already read.
double uptimeSeconds(const std::optional<Date>& boot, std::string_view root, Date now);

struct CoreCounts {
    std::int64_t logical = 0;
    std::int64_t performance = 0;  // 0 on a processor without levels
    std::int64_t efficiency = 0;
    friend bool operator==(const CoreCounts&, const CoreCounts&) = default;
};
CoreCounts coreCounts(std::string_view root = {});

// The operating system as people know it: the distribution's PRETTY_NAME
// ("Debian GNU/Linux 12 (bookworm)"), else its NAME, else "Linux".
std::string osVersionText(std::string_view root = {});

// The one-minute load average; nothing unless all three averages read.
std::optional<double> loadAverageOneMinute(std::string_view root = {});

// The app's two global keyboard shortcuts by their names in the shortcut
// registrar: opening the main window and toggling Keep-Awake. Neither comes
// with a key combination; the user records one in Settings.
enum class GlobalShortcut { openVantry, toggleAwake };

template <>
struct RawNames<GlobalShortcut> {
    static constexpr std::array names{"openVantry", "toggleAwake"};
};

}  // namespace vantry
