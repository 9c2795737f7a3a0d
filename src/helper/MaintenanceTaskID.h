#pragma once

#include "base/RawEnum.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace vantry {

// The tune-up tasks, stored and compared as their raw ids (the checkup's
// verdicts and the user's kept choices hold them).
enum class MaintenanceTaskID { quickLook, launchServices, dns, spotlight };

template <>
struct RawNames<MaintenanceTaskID> {
    static constexpr std::array names{"ql", "launchservices", "dns", "spotlight"};
};

// The message of a task that ran; "Done." for an id not in the catalogue.
std::string maintenanceDoneMessage(std::string_view id);
// "Failed (exit N)", then ": " and the first 140 characters of the trimmed
// output when there is any.
std::string maintenanceFailureMessage(std::int32_t exit, std::string_view output);

// The tasks the helper runs as root, of which the app keeps this copy of
// the helper's own list: the app asks the helper (or its maintenance entry
// behind the administrator prompt) only for these.
const std::set<std::string, std::less<>>& maintenanceHelperTasks();

}  // namespace vantry
