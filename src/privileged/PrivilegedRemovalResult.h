#pragma once

#include <cstdint>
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
    // What the removal took off the disk, read at the item just before the
    // act (platform/FreedBytes: data that keeps another name frees nothing);
    // absent when the helper could not read it, or the item was gone already.
    std::optional<std::int64_t> freedBytes;
    friend bool operator==(const PrivilegedRemovalResult&, const PrivilegedRemovalResult&) = default;
};

// Absent optionals are left out of the object, never written as null.
void to_json(nlohmann::json& json, const PrivilegedRemovalResult& value);
void from_json(const nlohmann::json& json, PrivilegedRemovalResult& value);

}  // namespace vantry
