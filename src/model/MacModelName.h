#pragma once

#include <optional>
#include <string>

namespace vantry {

// The machine's marketing name split into its family and the variant in
// parentheses: "ThinkPad X1 Carbon (Gen 11)" gives "ThinkPad X1 Carbon" and
// "Gen 11". No name gives "This Computer".
struct MacModelName {
    std::string family;  // never empty
    std::optional<std::string> variant;

    // From the first "(" to the last ")"; both parts trimmed of spaces and
    // tabs; without such a pair, or with an empty family, the whole name.
    static MacModelName fromProductName(const std::optional<std::string>& productName);

    friend bool operator==(const MacModelName&, const MacModelName&) = default;
};

}  // namespace vantry
