#pragma once

#include <string>
#include <string_view>

namespace vantry {

// Full Unicode lower- and upper-casing of UTF-8 text (root locale); plain
// ASCII takes a fast path with the same result.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

}  // namespace vantry
