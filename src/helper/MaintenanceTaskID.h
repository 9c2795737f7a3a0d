#pragma once

#include "base/RawEnum.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vantry {

// The launch services tool that the launchServices task runs.
inline constexpr const char* kLsregister =
    "/System/Library/Frameworks/CoreServices.framework/Versions/A/Frameworks/LaunchServices.framework/Versions/A/"
    "Support/lsregister";

// The tune-up tasks, stored and compared as their raw ids.
enum class MaintenanceTaskID { quickLook, launchServices, dns, spotlight };

template <>
struct RawNames<MaintenanceTaskID> {
    static constexpr std::array names{"ql", "launchservices", "dns", "spotlight"};
};

// The command of a task by raw id; "true" for an id not in the catalogue.
std::string maintenanceCommand(std::string_view id);
// The message of a task that ran; "Done." for an id not in the catalogue.
std::string maintenanceDoneMessage(std::string_view id);
// How a task that did not succeed ended, as the classifier tells it from its
// exit and what it wrote ("dscacheutil failed.", "mdutil is missing, so
// nothing was done.", "mdutil took longer than 30 seconds."); what it wrote
// stays out of the sentence.
std::string maintenanceFailureMessage(std::string_view id, std::int32_t exit, std::string_view output);

// The helper's maintenance task table, of which the app keeps an identical
// copy: task id -> command run as root.
const std::map<std::string, std::string>& maintenanceAllowList();

}  // namespace vantry
