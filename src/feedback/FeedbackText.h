#pragma once

#include <string>

namespace vantry {

// Leading and trailing white space and line breaks removed. The one trimming
// of the draft, its rule and the crash report's excerpt.
std::string trimmedFeedbackText(const std::string& text);

}  // namespace vantry
