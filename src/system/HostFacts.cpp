/*
 * Answers named facts from /proc and /sys, with fallbacks where a missing answer would be of no
 * use to the caller. Names with a source of their own are matched first, and the rest go to
 * readProcSysValue. coreCounts is built on sysctlInteger, and both uptime forms end in the one
 * that takes a boot date.
 */
#include "system/HostFacts.h"

#include "base/Text.h"
#include "platform/HostKernel.h"

#include <unistd.h>

#include <ctime>

namespace vantry {

std::optional<std::string> sysctlString(std::string_view name, std::string_view root) {
    // The only name with its own source here; the "hw." names are known to sysctlInteger alone.
    if (name == "machdep.cpu.brand_string") return readProcessorBrand(root);
    auto value = readProcSysValue(name, root);
    if (!value) return std::nullopt;
    // Cut at the first zero byte, as a C string answer would be.
    if (auto zero = value->find('\0'); zero != std::string::npos) value->resize(zero);
    return value;
}

std::optional<std::int64_t> sysctlInteger(std::string_view name, std::string_view root) {
    if (name == "hw.memsize") return readPhysicalMemoryBytes(root);
    if (name == "hw.logicalcpu" || name == "hw.ncpu" || name == "hw.activecpu")
        return readCpuListCount(root, "/sys/devices/system/cpu/online");
    if (name == "hw.perflevel0.logicalcpu") return readCpuListCount(root, "/sys/devices/cpu_core/cpus");
    if (name == "hw.perflevel1.logicalcpu") return readCpuListCount(root, "/sys/devices/cpu_atom/cpus");
    auto value = readProcSysValue(name, root);
    if (!value) return std::nullopt;
    std::string_view text = *value;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return wholeNumber<std::int64_t>(text);
}

namespace {

std::optional<Date> bootDateOfSeconds(std::optional<std::int64_t> seconds) {
    // A zero would otherwise become a boot in 1970 and an uptime of decades.
    if (!seconds || *seconds < 1) return std::nullopt;
    return Date(std::chrono::seconds(*seconds));
}

}  // namespace

std::optional<Date> bootTime(std::string_view root) { return bootDateOfSeconds(readBootTimeSeconds(root)); }

std::optional<Date> bootTimeOfStat(std::string_view statText) { return bootDateOfSeconds(parseBootTimeSeconds(statText)); }

double uptimeSeconds(std::string_view root, Date now) { return uptimeSeconds(bootTime(root), root, now); }

double uptimeSeconds(const std::optional<Date>& boot, std::string_view root, Date now) {
    if (boot) {
        // A clock set back to before the boot time gives a negative span, which is returned as 0.
        double seconds = std::chrono::duration<double>(now - *boot).count();
        return seconds > 0 ? seconds : 0;
    }
    // Both fallbacks measure up to the moment they are read and ignore `now`. CLOCK_BOOTTIME
    // includes time spent suspended; 12 s and 500000000 ns give 12.5.
    if (auto uptime = readUptimeSeconds(root)) return *uptime;
    timespec clock{};
    if (::clock_gettime(CLOCK_BOOTTIME, &clock) == 0) return static_cast<double>(clock.tv_sec) + clock.tv_nsec / 1e9;
    return 0;
}

CoreCounts coreCounts(std::string_view root) {
    CoreCounts counts;
    // sysconf asks the running machine whatever the root is, and returns -1 on failure, so the
    // count is held at 1 or more.
    if (auto logical = sysctlInteger("hw.logicalcpu", root)) counts.logical = *logical;
    else counts.logical = std::max<long>(::sysconf(_SC_NPROCESSORS_ONLN), 1);
    counts.performance = sysctlInteger("hw.perflevel0.logicalcpu", root).value_or(0);
    counts.efficiency = sysctlInteger("hw.perflevel1.logicalcpu", root).value_or(0);
    return counts;
}

std::string osVersionText(std::string_view root) {
    if (auto name = readOperatingSystemName(root)) return *name;
    return "Linux";
}

std::optional<double> loadAverageOneMinute(std::string_view root) {
    auto averages = readLoadAverages(root);
    if (!averages) return std::nullopt;
    return averages->one;
}

}  // namespace vantry
