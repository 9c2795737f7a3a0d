#pragma once

#include "base/Outcome.h"
#include "base/RawEnum.h"
#include "platform/ToolEnding.h"
#include "privileged/MaintenanceResult.h"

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
// The message of a task that did not end done, from how it ended (what a
// tool printed never goes in it): "tracker3 could not erase the search
// index.", "Cancelled at the admin prompt" for a dismissed prompt.
std::string maintenanceOutcomeMessage(const Outcome& outcome);

// What the helper does of a task as one step, and what the helper's
// result for the task says of it (a result that could not start its tool
// names what is missing).
ToolStep maintenanceHelperStep(std::string_view id);
Outcome maintenanceHelperOutcome(const MaintenanceResult& result);

// The tasks the helper runs as root, of which the app keeps this copy of
// the helper's own list: the app asks the helper (or its maintenance entry
// behind the administrator prompt) only for these.
const std::set<std::string, std::less<>>& maintenanceHelperTasks();

}  // namespace vantry
