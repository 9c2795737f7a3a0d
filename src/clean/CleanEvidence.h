#pragma once

#include "base/RawEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantry {

// Why one finding may go.
struct CleanEvidence {
    enum class Case {
        ownerUninstalled,  // appName
        staleFor,          // days
        regenerableBySystem,
        incompleteLeftover,
        supersededByNewerVersion,
        userDiscarded,
        userChoice,
        reclaimedByMacOS,
    };

    Case value = Case::userChoice;
    std::string appName;    // ownerUninstalled only
    std::int64_t days = 0;  // staleFor only

    static CleanEvidence ownerUninstalled(std::string appName) {
        return {Case::ownerUninstalled, std::move(appName), 0};
    }
    static CleanEvidence staleFor(std::int64_t days) { return {Case::staleFor, {}, days}; }
    static CleanEvidence of(Case value) { return {value, {}, 0}; }

    // The case name, also the key of its JSON form.
    std::string caseName() const;

    // Equal cases, and equal payloads for the two cases that carry one.
    friend bool operator==(const CleanEvidence& left, const CleanEvidence& right);
};

// The case names, in declaration order (allCases<CleanEvidence::Case>()).
template <>
struct RawNames<CleanEvidence::Case> {
    static constexpr std::array names{
        "ownerUninstalled",         "staleFor",      "regenerableBySystem", "incompleteLeftover",
        "supersededByNewerVersion", "userDiscarded", "userChoice",          "reclaimedByMacOS"};
};

// {"ownerUninstalled":{"appName":"…"}}, {"staleFor":{"days":3}}, {"userChoice":{}}.
// Decoding needs exactly one key that is a case name ("Invalid number of keys
// found, expected one." otherwise); other keys and extra payload keys are
// ignored, a missing or mistyped payload fails.
void to_json(nlohmann::json& json, const CleanEvidence& evidence);
void from_json(const nlohmann::json& json, CleanEvidence& evidence);

}  // namespace vantry

// Hashes what equality compares: the case and, for the two payload cases, the payload.
template <>
struct std::hash<vantry::CleanEvidence> {
    std::size_t operator()(const vantry::CleanEvidence& evidence) const noexcept;
};
