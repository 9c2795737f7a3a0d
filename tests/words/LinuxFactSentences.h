#pragma once

#include <string>
#include <vector>

namespace vantry::words {

// The sentences whose words come from this computer's facts: the one
// read-failure wording (and the Trash toast built on it), the Updates header
// over every set of sources, and the browser card titles over the browsers found.
std::vector<std::string> readFailureWords();
std::vector<std::string> updateSourceWords();
std::vector<std::string> browserCardWords();

}  // namespace vantry::words
