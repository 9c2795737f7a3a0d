#pragma once

#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantry {

// Calls `visit(codePoint, start, end)` for every code point of UTF-8 text,
// with its byte range; a stray byte comes through as a negative code point.
template <class Visit>
void forEachCodePoint(std::string_view text, Visit&& visit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t index = 0;
    while (index < length) {
        const int32_t start = index;
        UChar32 codePoint = 0;
        U8_NEXT(bytes, index, length, codePoint);
        visit(codePoint, static_cast<std::size_t>(start), static_cast<std::size_t>(index));
    }
}

// True when the text is well-formed UTF-8 throughout.
inline bool isWellFormedUtf8(std::string_view text) {
    bool wellFormed = true;
    forEachCodePoint(text, [&](int32_t codePoint, std::size_t, std::size_t) {
        if (codePoint < 0) wellFormed = false;
    });
    return wellFormed;
}

// The number of characters (code points) of UTF-8 text: the bytes that do
// not continue a sequence.
inline std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace vantry
