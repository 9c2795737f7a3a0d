#include "processes/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace vantry {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

std::string lowercased(std::string_view text) {
    std::string result;
    if (isAscii(text)) {
        result.assign(text);
        for (char& c : result) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return result;
    }
    unicode(text).toLower(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

std::string uppercased(std::string_view text) {
    std::string result;
    if (isAscii(text)) {
        result.assign(text);
        for (char& c : result) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return result;
    }
    unicode(text).toUpper(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

}  // namespace vantry
