#include "base/CountWording.h"

#include "base/IcuText.h"
#include "base/SentenceLanguage.h"

#include <unicode/locid.h>
#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>
#include <unicode/numfmt.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <utility>

namespace vantry {

namespace {

using IcuText::localeOf;
using IcuText::utf8;

// Whether the argument starting at part `start` is the count as a plain
// number: "{count, number}" or "{count, number, integer}".
bool isCountNumber(const icu::MessagePattern& parsed, int32_t start) {
    const icu::MessagePattern::Part& part = parsed.getPart(start);
    if (part.getType() != UMSGPAT_PART_TYPE_ARG_START || part.getArgType() != UMSGPAT_ARG_TYPE_SIMPLE) return false;
    if (!parsed.partSubstringMatches(parsed.getPart(start + 1), icu::UnicodeString(u"count"))) return false;
    if (!parsed.partSubstringMatches(parsed.getPart(start + 2), icu::UnicodeString(u"number"))) return false;
    const icu::MessagePattern::Part& style = parsed.getPart(start + 3);
    return style.getType() == UMSGPAT_PART_TYPE_ARG_LIMIT ||
           (style.getType() == UMSGPAT_PART_TYPE_ARG_STYLE &&
            parsed.getPatternString().tempSubString(style.getIndex(), style.getLength()).trim() ==
                icu::UnicodeString(u"integer"));
}

// The pattern with every "#" and every plain "{count, number}" made the
// argument "digits", so the count's digits come in one number format while
// the plural rules are the sentence's. A pattern with an offset keeps its
// "#" (it is not the count).
icu::UnicodeString withDigitsArgument(const icu::UnicodeString& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::MessagePattern parsed(pattern, nullptr, status);
    if (U_FAILURE(status)) return pattern;
    const bool offset = pattern.indexOf(u"offset:") >= 0;
    icu::UnicodeString out;
    int32_t from = 0;
    for (int32_t i = 0; i < parsed.countParts(); ++i) {
        const icu::MessagePattern::Part& part = parsed.getPart(i);
        int32_t limit = 0;
        if (part.getType() == UMSGPAT_PART_TYPE_REPLACE_NUMBER && !offset) {
            limit = part.getLimit();
        } else if (isCountNumber(parsed, i)) {
            const int32_t end = parsed.getLimitPartIndex(i);
            limit = parsed.getPart(end).getLimit();
            i = end;
        } else {
            continue;
        }
        out.append(pattern, from, part.getIndex() - from);
        out.append(icu::UnicodeString(u"{digits}"));
        from = limit;
    }
    out.append(pattern, from, pattern.length() - from);
    return out;
}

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

std::string formatMessage(const std::string& pattern, std::int64_t count, const std::string& locale,
                          const std::string* word) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale language(sentenceLanguage().c_str());
    // Reading a pattern costs far more than using it: each thread keeps the
    // formats it made, by pattern and language.
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::MessageFormat>> formats;
    auto& format = formats[{pattern, language.getName()}];
    if (!format) {
        format = std::make_unique<icu::MessageFormat>(withDigitsArgument(icu::UnicodeString::fromUTF8(pattern)),
                                                      language, status);
        if (U_FAILURE(status)) format.reset();
    }
    if (!format) return pattern;
    const icu::UnicodeString names[] = {icu::UnicodeString(u"count"), icu::UnicodeString(u"digits"),
                                        icu::UnicodeString(u"word")};
    const icu::Formattable values[] = {
        icu::Formattable(static_cast<int64_t>(count)),
        icu::Formattable(icu::UnicodeString::fromUTF8(groupedDigits(count, localeOf(locale)))),
        icu::Formattable(icu::UnicodeString::fromUTF8(word ? *word : std::string()))};
    icu::UnicodeString text;
    format->format(names, values, word ? 3 : 2, text, status);
    if (U_FAILURE(status)) return pattern;
    return utf8(text);
}

// One rule-based format per kind and language, kept per thread.
std::string ruled(icu::URBNFRuleSetTag kind, std::int64_t value) {
    const std::string language = sentenceLanguage();
    thread_local std::map<std::pair<int, std::string>, std::unique_ptr<icu::RuleBasedNumberFormat>> formats;
    auto& format = formats[{static_cast<int>(kind), language}];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_unique<icu::RuleBasedNumberFormat>(kind, icu::Locale(language.c_str()), status);
        if (U_FAILURE(status)) format.reset();
    }
    if (!format) return {};
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(value), text);
    return utf8(text);
}

}  // namespace

std::string formatCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale) {
    return formatMessage(pattern, count, locale, nullptr);
}

std::string formatSpelledCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale) {
    const std::string word = spelledCount(count, locale);
    return formatMessage(pattern, count, locale, &word);
}

std::string countInDigits(std::int64_t count, const std::string& locale) {
    return groupedDigits(count, localeOf(locale));
}

std::string spelledCount(std::int64_t count, const std::string& locale) {
    if (count > 10) return countInDigits(count, locale);
    const std::string word = ruled(icu::URBNF_SPELLOUT, count);
    return word.empty() ? countInDigits(count, locale) : word;
}

std::string ordinalCount(std::int64_t position) {
    const std::string text = ruled(icu::URBNF_ORDINAL, position);
    return text.empty() ? std::to_string(position) : text;
}

std::string capitalizingFirstLetter(const std::string& text, const std::string& language) {
    if (text.empty()) return text;
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    const int32_t firstLength = U16_LENGTH(unicode.char32At(0));
    icu::UnicodeString first = unicode.tempSubString(0, firstLength);
    first.toTitle(nullptr, icu::Locale((language.empty() ? sentenceLanguage() : language).c_str()));
    return utf8(first) + utf8(unicode.tempSubString(firstLength));
}

std::string sentenceStart(const std::string& clause, const std::string& name, const std::string& language) {
    if (!name.empty() && clause.starts_with(name)) return clause;
    return capitalizingFirstLetter(clause, language);
}

}  // namespace vantry
