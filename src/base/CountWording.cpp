#include "base/CountWording.h"

#include "base/IcuText.h"

#include <unicode/locid.h>
#include <unicode/msgfmt.h>
#include <unicode/numfmt.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <utility>

namespace vantry {

namespace {

std::string formatMessage(const std::string& pattern, std::int64_t count, const std::string& locale,
                          const std::string* word) {
    UErrorCode status = U_ZERO_ERROR;
    // Read afresh at every call, so a change of the process locale shows at once.
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    // Reading a pattern costs far more than using it: each thread keeps the
    // formats it made, by pattern and locale.
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::MessageFormat>> formats;
    auto& format = formats[{pattern, where.getName()}];
    if (!format) {
        format = std::make_unique<icu::MessageFormat>(icu::UnicodeString::fromUTF8(pattern), where, status);
        if (U_FAILURE(status)) format.reset();
    }
    if (!format) return pattern;
    const icu::UnicodeString names[] = {icu::UnicodeString(u"count"), icu::UnicodeString(u"word")};
    const icu::Formattable values[] = {icu::Formattable(static_cast<int64_t>(count)),
                                       icu::Formattable(icu::UnicodeString::fromUTF8(word ? *word : std::string()))};
    icu::UnicodeString text;
    format->format(names, values, word ? 2 : 1, text, status);
    if (U_FAILURE(status)) return pattern;
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string formatCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale) {
    return formatMessage(pattern, count, locale, nullptr);
}

std::string formatSpelledCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale) {
    const std::string word = spelledCount(count, locale);
    return formatMessage(pattern, count, locale, &word);
}

namespace {

using IcuText::localeOf;
using IcuText::utf8;

// Formatters are dear to make and cheap to use: each thread keeps the ones it
// made, by locale.
std::string groupedDigits(std::int64_t count, const icu::Locale& where) {
    thread_local std::map<std::string, std::unique_ptr<icu::NumberFormat>> formats;
    auto& format = formats[where.getName()];
    UErrorCode status = U_ZERO_ERROR;
    if (!format) {
        format.reset(icu::NumberFormat::createInstance(where, status));
        if (U_FAILURE(status)) format.reset();
    }
    if (!format) return std::to_string(count);
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(count), text);
    return utf8(text);
}

}  // namespace

std::string spelledCount(std::int64_t count, const std::string& locale) {
    const icu::Locale where = localeOf(locale);
    if (count > 10) return groupedDigits(count, where);
    thread_local std::map<std::string, std::unique_ptr<icu::RuleBasedNumberFormat>> spellouts;
    auto& spellout = spellouts[where.getName()];
    if (!spellout) {
        UErrorCode status = U_ZERO_ERROR;
        spellout = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, where, status);
        if (U_FAILURE(status)) spellout.reset();
    }
    if (!spellout) return groupedDigits(count, where);
    icu::UnicodeString text;
    spellout->format(static_cast<int64_t>(count), text);
    if (text.isEmpty()) return groupedDigits(count, where);
    return utf8(text);
}

std::string capitalizingFirstLetter(const std::string& text, const std::string& locale) {
    if (text.empty()) return text;
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    const int32_t firstLength = U16_LENGTH(unicode.char32At(0));
    icu::UnicodeString first = unicode.tempSubString(0, firstLength);
    first.toTitle(nullptr, localeOf(locale));
    return utf8(first) + utf8(unicode.tempSubString(firstLength));
}

}  // namespace vantry
