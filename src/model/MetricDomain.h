#pragma once

#include "base/RawEnum.h"

namespace vantry {

// The overview's fifteen metric cards; the raw values are stored in the
// defaults (the older card arrangement).
enum class MetricDomain {
    storage,
    speed,
    battery,
    restart,
    updates,
    wifi,
    devices,
    backup,
    sleep,
    permissions,
    network,
    temperature,
    photos,
    trash,
    downloads,
};

template <>
struct RawNames<MetricDomain> {
    static constexpr std::array names{"storage",     "speed",   "battery", "restart",     "updates",
                                      "wifi",        "devices", "backup",  "sleep",       "permissions",
                                      "network",     "temperature", "photos", "trash",    "downloads"};
};

}  // namespace vantry
