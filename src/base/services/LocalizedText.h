#pragma once

#include <initializer_list>
#include <string>

namespace vantry {

// A user sentence from the app's string table: the English text is the key,
// "%@" stands for a text and "%lld" / "%d" for a whole number, filled in order
// from `arguments` (already written out by the caller).
std::string localizedText(const char* key, std::initializer_list<std::string> arguments = {});

}  // namespace vantry
