#pragma once

// The conversions every ICU caller needs: our locale names to ICU's and
// ICU's text to UTF-8. An empty name is the app's own choice for what is
// formatted (SentenceLanguage.h holds it).
#include "base/SentenceLanguage.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>

namespace vantry::IcuText {

// Digits: `locale` when a caller names one, else digitLocale().
inline icu::Locale localeOf(const std::string& locale) {
    return icu::Locale((locale.empty() ? digitLocale() : locale).c_str());
}

// Dates, names of days and months, and case changes inside a sentence:
// `locale` stands for the user's own (empty: the process's) and is kept
// only when it speaks the sentence language.
inline icu::Locale sentenceLocaleOf(const std::string& locale) {
    return icu::Locale(sentenceLocale(locale).c_str());
}

inline std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vantry::IcuText
