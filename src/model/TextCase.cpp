#include "model/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace vantry {

namespace {

void appendLowercasedRun(std::string& out, std::string_view run) {
    if (run.empty()) return;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(run.data(), static_cast<int32_t>(run.size())));
    text.toLower(icu::Locale::getRoot());
    text.toUTF8String(out);
}

}  // namespace

std::string lowercased(std::string_view text) {
    bool ascii = true;
    for (unsigned char c : text) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    std::string out;
    out.reserve(text.size());
    if (ascii) {
        for (char c : text) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        return out;
    }
    // Lower-case each run of valid UTF-8 and copy stray bytes through.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t runStart = 0;
    int32_t index = 0;
    while (index < length) {
        int32_t start = index;
        UChar32 codePoint = 0;
        U8_NEXT(bytes, index, length, codePoint);
        if (codePoint < 0) {
            appendLowercasedRun(out, text.substr(runStart, start - runStart));
            out.append(text.substr(start, index - start));
            runStart = index;
        }
    }
    appendLowercasedRun(out, text.substr(runStart, length - runStart));
    return out;
}

}  // namespace vantry
