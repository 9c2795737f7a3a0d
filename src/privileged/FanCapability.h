#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace vantry {

// What the daemon knows of one fan. Speeds are whole revolutions per minute,
// 0 when unreadable.
struct FanCapability {
    std::int64_t index = 0;
    std::int64_t minRPM = 0;
    std::int64_t maxRPM = 0;
    std::int64_t currentRPM = 0;
    bool controllable = false;
    std::optional<bool> manual;  // left out of the JSON when absent
    friend bool operator==(const FanCapability&, const FanCapability&) = default;
};

void to_json(nlohmann::json& json, const FanCapability& value);
void from_json(const nlohmann::json& json, FanCapability& value);

}  // namespace vantry
