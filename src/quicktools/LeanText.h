#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantry {

// A text with its blank lines, comment lines and comment blocks taken out,
// and how many characters (grapheme clusters) it had before and after.
struct LeanText {
    std::string text;
    std::size_t before = 0;
    std::size_t after = 0;
    friend bool operator==(const LeanText&, const LeanText&) = default;
};

// Lines end at "\n" only. A line goes when, trimmed of horizontal blanks, it
// is empty, starts with "//", is a whole "<!-- ... -->", opens a "/*" block
// (the block runs to the line holding "*/", which goes too), or starts with
// "#" and is neither a shebang nor a directive (#include, #pragma ...). A
// line that stays keeps its indentation and loses its trailing spaces and
// tabs. The kept lines are joined with "\n", none after the last.
LeanText leanText(std::string_view text);

// Whether a trimmed line that starts with "#" is kept: a shebang, or a hash,
// optional spaces and one of the directive words, in any case.
bool isKeptHashLine(std::string_view trimmedLine);

}  // namespace vantry
