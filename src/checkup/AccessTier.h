#pragma once

#include "base/RawEnum.h"

#include <nlohmann/json_fwd.hpp>

namespace vantry {

// The access a check needs before it may run, weakest first: as the user,
// with Full Disk Access, with the approved privileged helper. Ordered by
// declaration. JSON is the keyed form {"fullDiskAccess":{}}.
enum class AccessTier { unprivileged, fullDiskAccess, privilegedHelper };

template <>
struct RawNames<AccessTier> {
    static constexpr std::array names{"unprivileged", "fullDiskAccess", "privilegedHelper"};
};

void to_json(nlohmann::json& json, AccessTier tier);
void from_json(const nlohmann::json& json, AccessTier& tier);

}  // namespace vantry
