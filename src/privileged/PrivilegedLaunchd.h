#pragma once

#include <cstddef>
#include <string_view>

// The label screen shared by the startup switches: what a unit or job label
// may be made of, and the helper's own label, which is never switched.
namespace vantry::PrivilegedLaunchd {

inline constexpr std::string_view kLabelAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_";
inline constexpr std::size_t kLongestLabel = 255;
inline constexpr std::string_view kOwnLabel = "com.vantry.bellows";

// Non-empty, at most 255 characters of the label alphabet.
bool isValidLabel(std::string_view label);

}  // namespace vantry::PrivilegedLaunchd
