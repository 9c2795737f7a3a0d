#pragma once

#include "ui/Rgba.h"

#include <string_view>

namespace vantry {

// An opaque colour from hexadecimal text such as "#FF8000": one leading "#"
// is dropped, the rest read as an unsigned 64-bit number in base 16 (either
// letter case, an optional leading "+"), and its low 24 bits give red, green
// and blue. Anything else (empty, another character, too large) is black.
Rgba colorFromHex(std::string_view text);

}  // namespace vantry
