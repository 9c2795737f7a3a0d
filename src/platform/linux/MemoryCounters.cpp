#include "platform/MemoryCounters.h"

#include "base/ByteUnits.h"
#include "base/Text.h"
#include "platform/HostKernel.h"

#include <algorithm>
#include <string>

namespace vantry {

namespace {

// /proc/meminfo's "kB" are kibibytes; figures are held in the gigabytes every
// page shows (10^9 bytes).
constexpr double kKibPerGB = kBytesPerGB / 1024.0;

// The kB figure of every "Name:   123 kB" line we use.
struct MeminfoFields {
    std::optional<double> memTotal, memAvailable, unevictable, sUnreclaim, kernelStack, pageTables, zswap,
        buffers, cached, shmem, swapTotal, swapFree;
};

// Only a whole line counts: one cut short ("MemAvailable:   12") would read
// as almost no memory and set off a rescue.
std::optional<double> parseKilobytes(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    const auto number = leadingWholeNumber<std::uint64_t>(text);
    if (!number) return std::nullopt;
    std::string_view unit = number->rest;
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '\r')) unit.remove_suffix(1);
    if (unit != " kB") return std::nullopt;
    return static_cast<double>(number->value);
}

MeminfoFields parseMeminfo(std::string_view text) {
    MeminfoFields fields;
    struct Slot {
        std::string_view name;
        std::optional<double> MeminfoFields::*field;
    };
    static constexpr Slot slots[] = {
        {"MemTotal", &MeminfoFields::memTotal},       {"MemAvailable", &MeminfoFields::memAvailable},
        {"Unevictable", &MeminfoFields::unevictable}, {"SUnreclaim", &MeminfoFields::sUnreclaim},
        {"KernelStack", &MeminfoFields::kernelStack}, {"PageTables", &MeminfoFields::pageTables},
        {"Zswap", &MeminfoFields::zswap},             {"Buffers", &MeminfoFields::buffers},
        {"Cached", &MeminfoFields::cached},           {"Shmem", &MeminfoFields::shmem},
        {"SwapTotal", &MeminfoFields::swapTotal},     {"SwapFree", &MeminfoFields::swapFree},
    };
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(at, end - at);
        at = end + 1;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto name = line.substr(0, colon);
        for (const auto& slot : slots) {
            if (name == slot.name) {
                fields.*(slot.field) = parseKilobytes(line.substr(colon + 1));
                break;
            }
        }
    }
    return fields;
}

std::optional<double> availableFraction(const MeminfoFields& fields) {
    if (!fields.memTotal || !fields.memAvailable || *fields.memTotal <= 0) return std::nullopt;
    return *fields.memAvailable / *fields.memTotal;
}

std::optional<double> avg10Of(std::string_view line) {
    auto at = line.find("avg10=");
    if (at == std::string_view::npos) return std::nullopt;
    const auto value = leadingDecimalNumber(line.substr(at + 6));
    if (!value) return std::nullopt;
    return value->value;
}

}  // namespace

MemoryCounters readMemoryCounters(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/meminfo"));
    return text ? parseMemoryCounters(*text) : MemoryCounters{};
}

MemoryCounters parseMemoryCounters(std::string_view meminfoText) {
    MemoryCounters counters;
    auto fields = parseMeminfo(meminfoText);
    // Without both figures the free memory is not known: a 0 standing in for
    // it would read as an emergency.
    if (!fields.memTotal || !fields.memAvailable || *fields.memTotal <= 0) return counters;
    auto kib = [](const std::optional<double>& value) { return value.value_or(0) / kKibPerGB; };
    counters.total = kib(fields.memTotal);
    counters.free = kib(fields.memAvailable);
    counters.wired = kib(fields.unevictable) + kib(fields.sUnreclaim) + kib(fields.kernelStack) +
                     kib(fields.pageTables);
    counters.compressed = kib(fields.zswap);
    counters.cached = std::max(0.0, kib(fields.buffers) + kib(fields.cached) - kib(fields.shmem));
    counters.app = std::max(0.0, counters.total - counters.free - counters.wired - counters.compressed);
    counters.swapUsed = std::max(0.0, kib(fields.swapTotal) - kib(fields.swapFree));
    return counters;
}

std::optional<MemoryStallAverages> readMemoryStallAverages(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/pressure/memory"));
    if (!text) return std::nullopt;
    return parseMemoryStallAverages(*text);
}

std::optional<double> memoryAvailableFraction(std::string_view meminfoText) {
    return availableFraction(parseMeminfo(meminfoText));
}

std::optional<MemoryStallAverages> parseMemoryStallAverages(std::string_view text) {
    MemoryStallAverages averages;
    std::string_view rest = text;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.starts_with("some ")) averages.someAvg10 = avg10Of(line);
        else if (line.starts_with("full ")) averages.fullAvg10 = avg10Of(line);
    }
    if (!averages.someAvg10 && !averages.fullAvg10) return std::nullopt;
    return averages;
}

MemoryPressureLevel memoryPressureLevel(const std::optional<MemoryStallAverages>& stalls,
                                        std::optional<double> available) {
    if (!stalls && !available) return MemoryPressureLevel::unknown;
    if ((stalls && stalls->fullAvg10 && *stalls->fullAvg10 >= 10) || (available && *available < 0.05))
        return MemoryPressureLevel::critical;
    if ((stalls && stalls->someAvg10 && *stalls->someAvg10 >= 10) || (available && *available < 0.15))
        return MemoryPressureLevel::warn;
    return MemoryPressureLevel::normal;
}

MemoryPressureLevel readMemoryPressureLevel(std::string_view root) {
    auto stalls = readMemoryStallAverages(root);
    std::optional<double> available;
    if (auto text = readKernelFile(underRoot(root, "/proc/meminfo"))) available = memoryAvailableFraction(*text);
    return memoryPressureLevel(stalls, available);
}

}  // namespace vantry
