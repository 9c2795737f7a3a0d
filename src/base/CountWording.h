#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// A sentence that words a count in the form the locale's plural rules pick:
// `pattern` is an ICU message over the argument "count", such as
// "{count, plural, one {# app} other {# apps}}", where "#" is the count in
// the locale's digits. An empty `locale` is the process's current one. A
// pattern ICU cannot read comes back as written.
std::string formatCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale = {});

// As formatCountMessage, with a second argument "word": the count as
// spelledCount writes it, for sentences that spell small counts
// ("{count, plural, =1 {One app} other {{word} apps}}" → "three apps").
std::string formatSpelledCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale = {});

// A count as people write it in a sentence: up to ten spelled out in words
// in the locale ("three"; zero and negatives too), above ten in the locale's
// digits with grouping ("1,234"); digits when the locale cannot spell it.
std::string spelledCount(std::int64_t count, const std::string& locale = {});

// The text with its first letter in capitals, as a sentence that begins with
// a count word needs ("three updates" → "Three updates").
std::string capitalizingFirstLetter(const std::string& text, const std::string& locale = {});

}  // namespace vantry
