#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vantry {

// The outcome of one maintenance task.
struct MaintenanceResult {
    std::string id;      // the task id exactly as sent
    bool ok = false;     // ran and exited 0
    std::int32_t exit = -1;  // -1: unknown id or the command could not start
    std::string output;  // both output streams, trimmed; or why nothing ran
    friend bool operator==(const MaintenanceResult&, const MaintenanceResult&) = default;
};

void to_json(nlohmann::json& json, const MaintenanceResult& value);
void from_json(const nlohmann::json& json, MaintenanceResult& value);

}  // namespace vantry
