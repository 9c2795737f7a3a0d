#pragma once

#include "base/Dates.h"

#include <nlohmann/json_fwd.hpp>

namespace vantry {

// One reading of the free-memory trend kept under "vantry.trend.v1".
struct TrendPoint {
    Date t{};
    double free = 0;  // gigabytes

    friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

// Coded as {"t": seconds since 2001-01-01 00:00:00 UTC, "free": number};
// decoding throws when either key is missing or not a number.
void to_json(nlohmann::json& json, const TrendPoint& point);
void from_json(const nlohmann::json& json, TrendPoint& point);


}  // namespace vantry
