#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The longest runs of UTF-8 text whose code points satisfy `inRun`, in
// order, without empty ones. A byte that is not valid UTF-8 is judged as
// U+FFFD and kept as it is.
std::vector<std::string> codePointRuns(std::string_view text, const std::function<bool(char32_t)>& inRun);

}  // namespace vantry
