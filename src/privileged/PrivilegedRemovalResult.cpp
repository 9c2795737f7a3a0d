#include "privileged/PrivilegedRemovalResult.h"

#include <nlohmann/json.hpp>

namespace vantry {

void to_json(nlohmann::json& json, const PrivilegedRemovalResult& value) {
    json = nlohmann::json{{"path", value.path}, {"removed", value.removed}};
    if (value.problem) json["problem"] = *value.problem;
    if (value.deniedBySystem) json["deniedBySystem"] = *value.deniedBySystem;
    if (value.freedBytes) json["freedBytes"] = *value.freedBytes;
}

void from_json(const nlohmann::json& json, PrivilegedRemovalResult& value) {
    value.path = json.at("path").get<std::string>();
    value.removed = json.at("removed").get<bool>();
    value.problem.reset();
    value.deniedBySystem.reset();
    value.freedBytes.reset();
    if (auto found = json.find("problem"); found != json.end() && !found->is_null()) {
        value.problem = found->get<std::string>();
    }
    if (auto found = json.find("deniedBySystem"); found != json.end() && !found->is_null()) {
        value.deniedBySystem = found->get<bool>();
    }
    if (auto found = json.find("freedBytes"); found != json.end() && found->is_number_integer()) {
        value.freedBytes = found->get<std::int64_t>();
    }
}

}  // namespace vantry
