#include "privileged/FanCapability.h"

#include <nlohmann/json.hpp>

namespace vantry {

void to_json(nlohmann::json& json, const FanCapability& value) {
    json = nlohmann::json{{"index", value.index},
                          {"minRPM", value.minRPM},
                          {"maxRPM", value.maxRPM},
                          {"currentRPM", value.currentRPM},
                          {"controllable", value.controllable}};
    if (value.manual) json["manual"] = *value.manual;
}

void from_json(const nlohmann::json& json, FanCapability& value) {
    value.index = json.at("index").get<std::int64_t>();
    value.minRPM = json.at("minRPM").get<std::int64_t>();
    value.maxRPM = json.at("maxRPM").get<std::int64_t>();
    value.currentRPM = json.at("currentRPM").get<std::int64_t>();
    value.controllable = json.at("controllable").get<bool>();
    value.manual.reset();
    if (auto found = json.find("manual"); found != json.end() && !found->is_null()) value.manual = found->get<bool>();
}

}  // namespace vantry
