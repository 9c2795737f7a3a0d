#pragma once

#include "ui/Outline.h"

#include <string_view>

namespace vantry {

// Reads SVG path text (M, L, H, V, C, S, Q, T, Z in both cases, implicit
// repeats, numbers such as "10-5", "1e-3" and the minus sign U+2212) into an
// outline in the text's own units. It never fails: a number that does not
// convert reads as 0, an arc or unknown command is passed over up to the next
// letter, and a character the current command cannot consume is passed over,
// so every text ends. The text is walked by user-perceived characters.
Outline parseSVGPath(std::string_view text);

}  // namespace vantry
