#pragma once

#include <nlohmann/json_fwd.hpp>

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace vantry {

// The name of one check: an area word, a dot and a name ("security.sip").
// Compared, ordered and hashed by its text; JSON is the bare string.
struct CheckID {
    std::string rawValue;

    friend bool operator==(const CheckID&, const CheckID&) = default;
    friend std::strong_ordering operator<=>(const CheckID&, const CheckID&) = default;
};

void to_json(nlohmann::json& json, const CheckID& id);
void from_json(const nlohmann::json& json, CheckID& id);

}  // namespace vantry

template <>
struct std::hash<vantry::CheckID> {
    std::size_t operator()(const vantry::CheckID& id) const noexcept { return std::hash<std::string>()(id.rawValue); }
};
