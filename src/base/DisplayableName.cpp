#include "base/DisplayableName.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

namespace vantry {

std::string displayableName(std::string_view name) {
    std::string out;
    int32_t index = 0;
    const auto length = static_cast<int32_t>(name.size());
    while (index < length) {
        const int32_t start = index;
        UChar32 point = 0;
        U8_NEXT(name.data(), index, length, point);
        if (point < 0) {
            for (int32_t i = start; i < index; ++i) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(name[static_cast<std::size_t>(i)]));
                out += escaped;
            }
        } else if (point < 0x20 || point == 0x7F || (point >= 0x80 && point < 0xA0) || point == 0x2028 ||
                   point == 0x2029 || (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069)) {
            // Control and bidirectional-override characters could make a name read as another.
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u{%X}", static_cast<unsigned>(point));
            out += escaped;
        } else {
            out.append(name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(index - start)));
        }
    }
    return out;
}

}  // namespace vantry
