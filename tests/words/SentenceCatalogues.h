#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vantry::words {

// One table of sentences the app shows: its name and every sentence it can
// give, each case of its enumerations asked once. A new wording table,
// failure reason or menu adds one entry to the list in SentenceCatalogues.cpp.
struct SentenceCatalogue {
    std::string name;
    std::function<std::vector<std::string>()> sentences;
};

const std::vector<SentenceCatalogue>& sentenceCatalogues();

}  // namespace vantry::words
