#pragma once

#include "base/Dates.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The text without white space or line breaks at either end (ASCII ones and
// the Unicode space and line separators).
std::string askTrimmed(std::string_view text);

// Case-insensitive equality in the root locale.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// "", "a", "a and b", "a, b and c".
std::string spokenList(const std::vector<std::string>& items);

// The local clock time of a date as "HH:mm" (24-hour).
std::string clockTime(Date date);

}  // namespace vantry
