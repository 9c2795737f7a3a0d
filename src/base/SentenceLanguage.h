#pragma once

#include <string>

namespace vantry {

// The language the app's sentences are written in: the translation in use,
// "en" while the app ships English only. A count spelled as a word, a
// plural form, a capital at a sentence's start, and a date, weekday or month
// inside a sentence or header follow it; digits follow digitLocale().
std::string sentenceLanguage();

// Set once at launch, from the translation the app loaded; an empty code
// puts back the source language. Any thread may read it afterwards.
void setSentenceLanguage(std::string code);

inline constexpr const char* kSourceLanguage = "en";

// The one choice of locale for what a sentence holds, as ICU names them.
//
// sentenceLocale: the locale a date, a weekday, a month's name or a change
// of case inside a sentence is written in. `user` names the user's own
// locale (empty: the process's, as ICU read it from LC_ALL, LC_MESSAGES or
// LANG): it is taken when it speaks the sentence language, so an English
// sentence under en_GB writes "31 December"; any other is passed over for
// the sentence language itself, so LANG=fr_FR never puts "jeudi" into an
// English sentence.
std::string sentenceLocale(const std::string& user = {});

// digitLocale: the locale digits are written in (the decimal mark, the
// grouping): LC_ALL's, else LC_NUMERIC's, when the environment sets one
// ("C" and "POSIX" are ICU's en_US_POSIX, with a decimal point); else
// sentenceLocale(), the translation's.
std::string digitLocale();

}  // namespace vantry
