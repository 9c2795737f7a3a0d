#pragma once

#include <string>
#include <string_view>

namespace vantry {

// A name from the disk as plain text to show: control characters, line and
// bidirectional-override characters written as \u{XX} and bytes that are
// not UTF-8 as \xXX, so no name can break a line or disguise itself as
// another. Every other character stands as it is.
std::string displayableName(std::string_view name);

}  // namespace vantry
