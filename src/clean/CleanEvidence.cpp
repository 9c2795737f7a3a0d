#include "clean/CleanEvidence.h"

#include "model/Hashing.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <optional>
#include <utility>

namespace vantry {

std::string CleanEvidence::caseName() const { return std::string(rawValue(value)); }

bool operator==(const CleanEvidence& left, const CleanEvidence& right) {
    if (left.value != right.value) return false;
    if (left.value == CleanEvidence::Case::ownerUninstalled) return left.appName == right.appName;
    if (left.value == CleanEvidence::Case::staleFor) return left.days == right.days;
    return true;
}

void to_json(nlohmann::json& json, const CleanEvidence& evidence) {
    nlohmann::json inner = nlohmann::json::object();
    if (evidence.value == CleanEvidence::Case::ownerUninstalled) inner["appName"] = evidence.appName;
    if (evidence.value == CleanEvidence::Case::staleFor) inner["days"] = evidence.days;
    json = nlohmann::json::object();
    json[evidence.caseName()] = std::move(inner);
}

void from_json(const nlohmann::json& json, CleanEvidence& evidence) {
    using Json = nlohmann::json;
    if (!json.is_object()) throw Json::type_error::create(302, "expected an object", &json);
    std::optional<CleanEvidence::Case> found;
    const Json* inner = nullptr;
    int known = 0;
    for (const auto& [key, value] : json.items()) {
        if (auto kind = enumFromRaw<CleanEvidence::Case>(key)) {
            ++known;
            found = kind;
            inner = &value;
        }
    }
    if (known != 1) throw Json::type_error::create(302, "Invalid number of keys found, expected one.", &json);
    if (!inner->is_object()) throw Json::type_error::create(302, "expected an object", inner);

    CleanEvidence decoded = CleanEvidence::of(*found);
    if (*found == CleanEvidence::Case::ownerUninstalled) {
        const Json& name = inner->at("appName");
        if (!name.is_string()) throw Json::type_error::create(302, "appName is not a string", &name);
        decoded.appName = name.get<std::string>();
    }
    if (*found == CleanEvidence::Case::staleFor) {
        // A whole signed 64-bit number: no fraction, nothing past the range.
        const Json& days = inner->at("days");
        if (days.is_number_integer() &&
            !(days.is_number_unsigned() && days.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
            decoded.days = days.get<std::int64_t>();
        } else {
            throw Json::type_error::create(302, "days is not a 64-bit integer", &days);
        }
    }
    evidence = std::move(decoded);
}

}  // namespace vantry

std::size_t std::hash<vantry::CleanEvidence>::operator()(const vantry::CleanEvidence& evidence) const noexcept {
    using Case = vantry::CleanEvidence::Case;
    switch (evidence.value) {
        case Case::ownerUninstalled:
            return vantry::hashAll(evidence.value, evidence.appName);
        case Case::staleFor:
            return vantry::hashAll(evidence.value, evidence.days);
        default:
            return vantry::hashAll(evidence.value);
    }
}
