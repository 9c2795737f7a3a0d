#include "clean/CleanEvidence.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <utility>

namespace vantry {

namespace {

constexpr std::array<const char*, 8> kCaseNames{
    "ownerUninstalled", "staleFor",      "regenerableBySystem", "incompleteLeftover",
    "supersededByNewerVersion", "userDiscarded", "userChoice", "reclaimedByMacOS"};

std::optional<CleanEvidence::Case> caseNamed(const std::string& name) {
    for (std::size_t index = 0; index < kCaseNames.size(); ++index) {
        if (name == kCaseNames[index]) return static_cast<CleanEvidence::Case>(index);
    }
    return std::nullopt;
}

}  // namespace

std::string CleanEvidence::caseName() const { return kCaseNames[std::to_underlying(value)]; }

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
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "expected an object", &json);
    std::optional<CleanEvidence::Case> found;
    const nlohmann::json* inner = nullptr;
    int known = 0;
    for (const auto& [key, value] : json.items()) {
        if (auto kind = caseNamed(key)) {
            ++known;
            found = kind;
            inner = &value;
        }
    }
    if (known != 1) {
        throw nlohmann::json::type_error::create(302, "Invalid number of keys found, expected one.", &json);
    }
    if (!inner->is_object()) throw nlohmann::json::type_error::create(302, "expected an object", inner);
    CleanEvidence decoded = CleanEvidence::of(*found);
    if (*found == CleanEvidence::Case::ownerUninstalled) decoded.appName = inner->at("appName").get<std::string>();
    if (*found == CleanEvidence::Case::staleFor) decoded.days = inner->at("days").get<std::int64_t>();
    evidence = std::move(decoded);
}

}  // namespace vantry
