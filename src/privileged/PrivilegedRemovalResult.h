#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vantry {

// One removed or refused path of a privileged removal.
struct PrivilegedRemovalResult {
    std::string path;  // exactly as sent
    bool removed = false;
    std::optional<std::string> problem;  // for the user, when not removed
    std::optional<bool> deniedBySystem;  // present (true) only when the system refused the helper
    friend bool operator==(const PrivilegedRemovalResult&, const PrivilegedRemovalResult&) = default;
};

// Absent optionals are left out of the object, never written as null.
void to_json(nlohmann::json& json, const PrivilegedRemovalResult& value);
void from_json(const nlohmann::json& json, PrivilegedRemovalResult& value);

}  // namespace vantry
