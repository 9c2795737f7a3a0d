#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The identifiers and names by which files are attributed to one app. Stored
// inside the app ledger, where it outlives the app's removal.
struct FootprintIdentity {
    std::optional<std::string> bundleID;
    std::optional<std::string> teamID;
    std::vector<std::string> appGroupIDs;
    std::vector<std::string> iCloudContainerIDs;
    std::vector<std::string> embeddedNames;
    std::string displayName;
    std::optional<std::string> publisher;

    friend bool operator==(const FootprintIdentity&, const FootprintIdentity&) = default;
};

// The stored JSON object: optional fields written only when present; the
// three arrays and "displayName" are required when reading (a missing one
// throws, and the ledger record that holds it does not decode).
void to_json(nlohmann::json& json, const FootprintIdentity& identity);
void from_json(const nlohmann::json& json, FootprintIdentity& identity);

}  // namespace vantry
