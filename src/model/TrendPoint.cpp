#include "model/TrendPoint.h"

#include <nlohmann/json.hpp>

namespace vantry {
namespace {

double numberAt(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (!value.is_number()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not a number", &json);
    return value.get<double>();
}

}  // namespace

void to_json(nlohmann::json& json, const TrendPoint& point) {
    json = nlohmann::json{{"t", secondsSinceReferenceDate(point.t)}, {"free", point.free}};
}

void from_json(const nlohmann::json& json, TrendPoint& point) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a trend point is an object", &json);
    point = TrendPoint{dateFromReferenceSeconds(numberAt(json, "t")), numberAt(json, "free")};
}

}  // namespace vantry
