#pragma once

#include <compare>
#include <string_view>

namespace vantry {

// The order in which version strings are compared: both texts are read from
// the start; where both hold a run of decimal digits, the two runs compare by
// their numeric value (10 after 9, 010 equal to 10); any other character
// compares by its code; the first difference decides, and a text that runs
// out first orders first (1.2 before 1.2.0). Case-sensitive, no locale.
std::strong_ordering numericOrder(std::string_view a, std::string_view b);

// True when `a` orders strictly before `b`.
inline bool ordersBefore(std::string_view a, std::string_view b) { return numericOrder(a, b) < 0; }

}  // namespace vantry
