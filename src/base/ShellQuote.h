#pragma once

#include <string>
#include <string_view>

namespace vantry {

// The value as one single-quoted word of a POSIX shell line: every "'" is
// written "'\''" and the whole is enclosed in "'". Only for lines a person
// reads or copies; commands themselves run as argument lists.
std::string shellQuote(std::string_view value);

}  // namespace vantry
