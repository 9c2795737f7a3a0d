#pragma once

// The two conversions every ICU caller needs: our locale names to ICU's
// (empty for the default) and ICU's text to UTF-8.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>

namespace vantry::IcuText {

inline icu::Locale localeOf(const std::string& locale) {
    return locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
}

inline std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vantry::IcuText
