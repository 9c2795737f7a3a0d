#include "checkup/CheckID.h"

#include <nlohmann/json.hpp>

namespace vantry {

void to_json(nlohmann::json& json, const CheckID& id) { json = id.rawValue; }

void from_json(const nlohmann::json& json, CheckID& id) {
    if (!json.is_string()) throw nlohmann::json::type_error::create(302, "a check id is a text", &json);
    id.rawValue = json.get<std::string>();
}

}  // namespace vantry
