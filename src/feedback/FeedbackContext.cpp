#include "feedback/FeedbackContext.h"
#include "base/ByteUnits.h"

#include "feedback/FeedbackRelayEndpoint.h"
#include "model/BundleInfo.h"
#include "platform/HostKernel.h"
#include "platform/MachineFacts.h"
#include "platform/VolumeCapacity.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>

namespace vantry {

namespace {

// One KEY=value line's value, quotes taken off.
std::optional<std::string> osReleaseValue(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
            std::string_view value = line.substr(key.size() + 1);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            if (value.empty()) return std::nullopt;
            return std::string(value);
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string architectureName(std::string_view machine) {
    if (machine == "x86_64" || machine == "amd64") return "x86-64";
    if (machine == "aarch64" || machine == "arm64") return "ARM64";
    if (machine.empty()) return "unknown";
    return std::string(machine);
}

std::optional<std::string> distributionVersionText(std::string_view osRelease) {
    std::optional<std::string> name = osReleaseValue(osRelease, "PRETTY_NAME");
    if (!name) name = osReleaseValue(osRelease, "NAME");
    if (!name) return std::nullopt;
    if (auto version = osReleaseValue(osRelease, "VERSION_ID"); version && name->find(*version) == std::string::npos) {
        *name += " " + *version;
    }
    return name;
}

std::int64_t roundedUnits(std::uint64_t bytes, double unit) {
    if (bytes < 1) return 0;
    return static_cast<std::int64_t>(std::llround(static_cast<double>(bytes) / unit));
}

FeedbackDiagnostics diagnosticsFrom(const FeedbackMachineReadings& readings) {
    FeedbackDiagnostics diagnostics;
    diagnostics.modelIdentifier = readings.model.value_or("unknown");
    diagnostics.memoryGB = roundedUnits(readings.memoryBytes, kBytesPerGB);
    if (readings.diskAvailableBytes && readings.diskTotalBytes) {
        diagnostics.diskFreeGB = roundedUnits(*readings.diskAvailableBytes, 1e9);
        diagnostics.diskTotalGB = roundedUnits(*readings.diskTotalBytes, 1e9);
    }
    diagnostics.grantedPermissions = readings.grantedPermissions;
    return diagnostics;
}

FeedbackEnvironment currentFeedbackEnvironment(std::string_view root) {
    FeedbackEnvironment environment;
    environment.appVersion = appShortVersion();
    environment.appBuild = feedbackBuildNumber();
    std::optional<std::string> os;
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        if (auto text = readKernelFile(underRoot(root, file))) {
            os = distributionVersionText(*text);
            if (os) break;
        }
    }
    environment.osVersion = os.value_or("Linux");
    struct utsname names {};
    environment.architecture = architectureName(::uname(&names) == 0 ? names.machine : "");
    return environment;
}

FeedbackMachineReadings currentMachineReadings(std::vector<std::string> grantedPermissions) {
    FeedbackMachineReadings readings;
    readings.model = machineModelText();
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        readings.memoryBytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    if (auto capacity = readVolumeCapacity("/")) {
        readings.diskAvailableBytes = capacity->availableBytes;
        readings.diskTotalBytes = capacity->totalBytes;
    }
    readings.grantedPermissions = std::move(grantedPermissions);
    return readings;
}

}  // namespace vantry
