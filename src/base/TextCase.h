#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Full Unicode lower- and upper-casing in the root locale (so "İ" and "Σ" fold the way
// every other comparison in the app folds them). Bytes that are not valid
// UTF-8 are kept as they are, so two different file names never fold into
// one.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// Unicode normalisation form C (a decomposed "e" + U+0301 becomes "é"), with
// the same rule for bytes that are not valid UTF-8.
std::string composed(std::string_view text);

// The pieces of a text between the characters that are neither letters nor
// numbers (Unicode general categories L and N), in order, empty pieces
// dropped. Bytes that are not valid UTF-8 divide pieces too.
std::vector<std::string> splitIntoWords(std::string_view text);

// The text without horizontal white space at either end: tabs and the
// Unicode space separators (general category Zs), never a line break.
std::string_view trimmedHorizontally(std::string_view text);

// The pieces of a text between its "\n" characters, empty pieces dropped.
std::vector<std::string> nonEmptyLines(std::string_view text);

// How many characters a reader sees (grapheme clusters: "é" written as e +
// U+0301 and a flag of two code points count one each), not bytes.
std::size_t characterCount(std::string_view text);

}  // namespace vantry
