#include "model/TrendPoint.h"

#include <nlohmann/json.hpp>

namespace vantry {
namespace {

constexpr double kReferenceEpoch = 978307200.0;  // 2001-01-01T00:00:00Z in Unix seconds

double numberAt(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (!value.is_number()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not a number", &json);
    return value.get<double>();
}

}  // namespace

double referenceSeconds(Date date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count() - kReferenceEpoch;
}

Date dateFromReferenceSeconds(double seconds) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds + kReferenceEpoch)));
}

void to_json(nlohmann::json& json, const TrendPoint& point) {
    json = nlohmann::json{{"t", referenceSeconds(point.t)}, {"free", point.free}};
}

void from_json(const nlohmann::json& json, TrendPoint& point) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a trend point is an object", &json);
    point = TrendPoint{dateFromReferenceSeconds(numberAt(json, "t")), numberAt(json, "free")};
}

}  // namespace vantry
