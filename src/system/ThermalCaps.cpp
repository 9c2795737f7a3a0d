#include "system/ThermalCaps.h"

#include "base/Text.h"
#include "platform/FolderNames.h"
#include "platform/HostKernel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vantry::ThermalCaps {

namespace {

std::optional<std::int64_t> number(const std::string& path) {
    auto text = readKernelFile(path);
    if (!text) return std::nullopt;
    return wholeNumber<std::int64_t>(trimmedView(*text));
}

bool isProcessorCooling(std::string_view type) {
    return type == "Processor" || type.find("cpufreq") != std::string_view::npos;
}

bool isNumberedFolder(const std::string& name, std::string_view prefix) {
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

int percentOf(std::int64_t part, std::int64_t whole) {
    return static_cast<int>(std::lround(100.0 * static_cast<double>(part) / static_cast<double>(whole)));
}

// The lowest share of its maximum frequency a cpufreq policy is held to.
std::optional<int> lowestFrequencyShare(std::string_view root) {
    std::optional<int> lowest;
    const std::string policies = underRoot(root, "/sys/devices/system/cpu/cpufreq");
    for (const auto& policy : folderNames(policies)) {
        if (!isNumberedFolder(policy, "policy")) continue;
        auto allowed = number(policies + "/" + policy + "/scaling_max_freq");
        auto maximum = number(policies + "/" + policy + "/cpuinfo_max_freq");
        if (!allowed || !maximum || *maximum < 1 || *allowed >= *maximum || *allowed < 0) continue;
        const int share = percentOf(*allowed, *maximum);
        lowest = lowest ? std::min(*lowest, share) : share;
    }
    return lowest;
}

}  // namespace

std::optional<int> speedLimit(std::string_view root) {
    const std::string devices = underRoot(root, "/sys/class/thermal");
    bool anyDevice = false;
    std::optional<int> lowest;
    for (const auto& device : folderNames(devices)) {
        if (!isNumberedFolder(device, "cooling_device")) continue;
        const std::string base = devices + "/" + device;
        auto type = readKernelFile(base + "/type");
        if (!type || !isProcessorCooling(trimmedView(*type))) continue;
        auto current = number(base + "/cur_state");
        auto maximum = number(base + "/max_state");
        if (!current || !maximum || *maximum < 1) continue;
        anyDevice = true;
        const std::int64_t engaged = std::clamp<std::int64_t>(*current, 0, *maximum);
        if (engaged == 0) continue;
        const int share = percentOf(*maximum - engaged, *maximum);
        lowest = lowest ? std::min(*lowest, share) : share;
    }
    if (!anyDevice) return std::nullopt;
    if (!lowest) return 100;
    if (auto frequency = lowestFrequencyShare(root)) return std::min(*frequency, 100);
    return *lowest;
}

std::expected<std::optional<std::int64_t>, std::string> throttleEvents(std::string_view root) {
    std::optional<std::int64_t> total;
    const std::string cpus = underRoot(root, "/sys/devices/system/cpu");
    for (const auto& cpu : folderNames(cpus)) {
        if (!isNumberedFolder(cpu, "cpu")) continue;
        for (const char* counter : {"core_throttle_count", "package_throttle_count"}) {
            const std::string path = cpus + "/" + cpu + "/thermal_throttle/" + counter;
            auto text = readKernelFile(path);
            if (!text) continue;
            auto count = wholeNumber<std::int64_t>(trimmedView(*text));
            if (!count || *count < 0) return std::unexpected(path);
            total = total.value_or(0) + *count;
        }
    }
    return total;
}

std::optional<int> throttledSpeed(std::string_view root) {
    std::optional<int> fastest;
    const std::string policies = underRoot(root, "/sys/devices/system/cpu/cpufreq");
    for (const auto& policy : folderNames(policies)) {
        if (!isNumberedFolder(policy, "policy")) continue;
        auto current = number(policies + "/" + policy + "/scaling_cur_freq");
        auto maximum = number(policies + "/" + policy + "/cpuinfo_max_freq");
        if (!current || !maximum || *maximum < 1 || *current < 0) continue;
        const int share = percentOf(std::min(*current, *maximum), *maximum);
        fastest = fastest ? std::max(*fastest, share) : share;
    }
    if (!fastest) return std::nullopt;
    return std::clamp(*fastest, 1, 99);
}

}  // namespace vantry::ThermalCaps
