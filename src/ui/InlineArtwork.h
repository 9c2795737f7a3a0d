#pragma once

#include "ui/AttributedText.h"
#include "ui/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantry::InlineArtwork {

// A card sentence in two inks: the spans marked with "*…*" or "**…**" in
// `full`, the rest in `dim`; a sentence without marks is all `full`. The
// marks show only as ink (no bold or italic remains). Text that cannot be
// read as markup loses its asterisks and is all `full`.
AttributedText inkedMarkdown(std::string_view text, const Color& dim, const Color& full);

// The same, all `dim` but the marked spans and every occurrence of each
// word (literal, case-sensitive, not bounded by word edges) in `full`. With
// no words it is inkedMarkdown.
AttributedText inkedText(std::string_view text, const std::vector<std::string>& words, const Color& dim,
                         const Color& full);

// The pieces between the separators, colours kept; never empty ("a|b|"
// gives "a", "b" and "").
std::vector<AttributedText> split(const AttributedText& text, std::string_view separator);

// The placeholder cards split their sentences at: the object replacement character.
inline constexpr std::string_view kPlaceholder = "\uFFFC";

}  // namespace vantry::InlineArtwork
