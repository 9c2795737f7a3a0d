#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vantry {

// A user sentence from the app's string table: the English text is the key,
// "%@" stands for a text and "%lld" / "%d" for a whole number, filled in order
// from `arguments` (already written out by the caller).
std::string localizedText(const char* key, std::initializer_list<std::string> arguments = {});

// A user sentence that words a count: the key is an ICU plural message over
// "count" ("{count, plural, one {Paused # process} other {Paused # processes}}"),
// so a translation may give every plural form its language has; the
// locale's plural rules pick the form (formatCountMessage), then "%@" and
// "%lld" / "%d" are filled in order from `arguments`.
std::string localizedCount(const char* key, std::int64_t count, std::initializer_list<std::string> arguments = {});

}  // namespace vantry
