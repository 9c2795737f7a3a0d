#pragma once

#include "feedback/FeedbackSubmission.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What a message says about where it comes from, read fresh each time.
// Every reading that fails falls back ("—", "unknown", 0, nothing).

// The readings the summary of this computer is made from.
struct FeedbackMachineReadings {
    std::optional<std::string> model;  // the firmware's model name
    std::uint64_t memoryBytes = 0;
    std::optional<std::uint64_t> diskAvailableBytes;
    std::optional<std::uint64_t> diskTotalBytes;
    std::vector<std::string> grantedPermissions;  // raw ids, catalogue order
};

// The kernel's machine name as users know it: "x86-64", "ARM64", or as given.
std::string architectureName(std::string_view machine);

// The distribution's name, with VERSION_ID added when the name lacks it,
// from an os-release text; none when it names nothing.
std::optional<std::string> distributionVersionText(std::string_view osRelease);

// Rounded to the nearest whole unit, halves away from zero; 0 below one byte.
std::int64_t roundedUnits(std::uint64_t bytes, double unit);

FeedbackDiagnostics diagnosticsFrom(const FeedbackMachineReadings& readings);

// This app and system now: version and build, the distribution read under
// `root` ("" for the machine), the processor architecture.
FeedbackEnvironment currentFeedbackEnvironment(std::string_view root = {});
// The machine's model, memory and root volume; permissions are the caller's.
FeedbackMachineReadings currentMachineReadings(std::vector<std::string> grantedPermissions);

}  // namespace vantry
