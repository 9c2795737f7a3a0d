#include "clean/CleanPartialCoverage.h"

#include <nlohmann/json.hpp>

namespace vantry {

void to_json(nlohmann::json& json, const CleanPartialCoverage& coverage) {
    json = nlohmann::json{{"target", coverage.target}, {"gap", coverage.gap}};
}

void from_json(const nlohmann::json& json, CleanPartialCoverage& coverage) {
    CleanPartialCoverage decoded;
    json.at("target").get_to(decoded.target);
    json.at("gap").get_to(decoded.gap);
    coverage = decoded;
}

}  // namespace vantry
