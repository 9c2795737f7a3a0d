#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Base64 with the standard alphabet and '=' padding (RFC 4648, section 4).
std::string base64Encoded(std::string_view bytes);

// The bytes of a padded Base64 text; nothing when its length is not a
// multiple of four, it holds a character outside the alphabet, or '=' stands
// anywhere but in the last two places.
std::optional<std::string> base64Decoded(std::string_view text);

}  // namespace vantry
