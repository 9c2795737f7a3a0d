#pragma once

#include "base/RawEnum.h"
#include "removal/CleanTarget.h"

#include <optional>
#include <set>
#include <string>

namespace vantry {

// The groups of targets a scheduled clean may cover: kinds of buildup that
// come back by themselves. Stored by raw value; no target is in two groups.
enum class SmartPlungeGroup { rebuilt, browsers, logs, leftovers, developer };

template <>
struct RawNames<SmartPlungeGroup> {
    static constexpr std::array names{"rebuilt", "browsers", "logs", "leftovers", "developer"};
};

std::string summary(SmartPlungeGroup group);
const std::set<CleanTarget>& plungeTargets(SmartPlungeGroup group);
// The group holding the target; none for the seventeen targets no scheduled
// clean ever touches.
std::optional<SmartPlungeGroup> smartPlungeGroup(CleanTarget target);

}  // namespace vantry
