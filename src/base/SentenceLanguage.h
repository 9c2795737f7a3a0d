#pragma once

#include <string>

namespace vantry {

// The language the app's sentences are written in: the translation in use,
// "en" while the app ships English only. A count spelled as a word, a
// plural form and a capital at a sentence's start follow it; digits follow
// the user's number format (the process's locale), never this.
std::string sentenceLanguage();

// Set once at launch, from the translation the app loaded; an empty code
// puts back the source language. Any thread may read it afterwards.
void setSentenceLanguage(std::string code);

inline constexpr const char* kSourceLanguage = "en";

}  // namespace vantry
