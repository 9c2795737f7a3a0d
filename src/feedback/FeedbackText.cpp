#include "feedback/FeedbackText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace vantry {

namespace {

bool isSpace(UChar32 c) { return u_isUWhiteSpace(c) || c == 0x0A || c == 0x0D || c == 0x85; }

}  // namespace

std::string trimmedFeedbackText(const std::string& text) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(text.data(), next, length, c);
        if (c < 0 || !isSpace(c)) break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(text.data(), 0, previous, c);
        if (c < 0 || !isSpace(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace vantry
