#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// Counts in a sentence. The words of a sentence — a count spelled out, the
// plural form its rules pick, an ordinal's ending — are in the sentence's
// language (sentenceLanguage(), the app's translation in use); the digits
// are in the user's number format. `locale` names that number format
// ("de_DE" writes 1.234); empty is the process's. Whatever a caller hands
// in, the words never follow the process's LC_* locale.

// A sentence that words a count in the form the sentence language's plural
// rules pick: `pattern` is an ICU message over the argument "count", such
// as "{count, plural, one {# app} other {# apps}}", where "#" is the count
// in digits. A pattern ICU cannot read comes back as written.
std::string formatCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale = {});

// As formatCountMessage, with a second argument "word": the count as
// spelledCount writes it, for sentences that spell small counts
// ("{count, plural, =1 {One app} other {{word} apps}}" → "three apps").
std::string formatSpelledCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale = {});

// A count as people write it in a sentence: up to ten spelled out in words
// ("three"; zero and negatives too), above ten in digits with grouping
// ("1,234"); digits when the sentence language cannot spell it.
std::string spelledCount(std::int64_t count, const std::string& locale = {});

// The count in digits with the number format's grouping ("1.234" in de_DE).
std::string countInDigits(std::int64_t count, const std::string& locale = {});

// A position as a sentence writes it ("3rd"), in the sentence language.
std::string ordinalCount(std::int64_t position);

// The text with its first letter in capitals, as a sentence that begins with
// a count word needs ("three updates" → "Three updates"), by the casing
// rules of `language` (empty: the sentence language).
std::string capitalizingFirstLetter(const std::string& text, const std::string& language = {});
// A clause as the start of a sentence: capitalised, unless it begins with
// `name`, a process's, program's or device's own name ("cc1plus is why …"),
// which keeps its own case.
std::string sentenceStart(const std::string& clause, const std::string& name, const std::string& language = {});

}  // namespace vantry
