#include "privileged/MaintenanceResult.h"

#include <nlohmann/json.hpp>

namespace vantry {

void to_json(nlohmann::json& json, const MaintenanceResult& value) {
    json = nlohmann::json{{"id", value.id}, {"ok", value.ok}, {"exit", value.exit}, {"output", value.output}};
}

void from_json(const nlohmann::json& json, MaintenanceResult& value) {
    value.id = json.at("id").get<std::string>();
    value.ok = json.at("ok").get<bool>();
    value.exit = json.at("exit").get<std::int32_t>();
    value.output = json.at("output").get<std::string>();
}

}  // namespace vantry
