#include "overview/SentenceReading.h"

#include "ui/ConjunctionList.h"
#include "ui/InlineArtwork.h"

#include <cctype>

namespace vantry::SentenceReading {

std::vector<std::size_t> subjectsAt(std::size_t placeholder, std::size_t placeholders, std::size_t subjects) {
    if (placeholders >= 2 && placeholder >= 1 && placeholder <= subjects) return {placeholder - 1};
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < subjects; ++i) all.push_back(i);
    return all;
}

namespace {

std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> parts;
    const std::string_view mark = InlineArtwork::kPlaceholder;
    std::size_t from = 0;
    while (true) {
        const std::size_t found = text.find(mark, from);
        if (found == std::string_view::npos) break;
        parts.emplace_back(text.substr(from, found - from));
        from = found + mark.size();
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

// Whether the text at `at` continues a word (so a name before it was only its start).
bool wordGoesOn(const std::string& text, std::size_t at) {
    if (at >= text.size()) return false;
    const auto next = static_cast<unsigned char>(text[at]);
    return std::isalnum(next) || next >= 0x80;
}

}  // namespace

std::string spoken(std::string_view plain, const std::vector<std::string>& names, const std::string& locale) {
    const std::vector<std::string> parts = pieces(plain);
    const std::size_t places = parts.size() - 1;
    if (places == 0) return std::string(plain);
    const bool eachNamed = places >= 2 && names.size() >= places;
    const std::string all = eachNamed ? std::string() : formatConjunctionList(names, locale);
    std::string heard = parts[0];
    for (std::size_t place = 0; place < places; ++place) {
        const std::string& said = eachNamed ? names[place] : all;
        std::string after = parts[place + 1];
        // "U+FFFC Mail is idle" already names Mail: the place and its space go.
        if (!said.empty() && after.starts_with(" " + said) && !wordGoesOn(after, said.size() + 1)) {
            after.erase(0, 1);
        } else {
            heard += said;
        }
        heard += after;
    }
    return heard;
}

std::string heard(std::string_view sentence, const std::vector<std::string>& names, const std::string& locale) {
    const Color ink("widget-ink");
    return spoken(InlineArtwork::inkedText(sentence, {}, ink, ink).text(), names, locale);
}

}  // namespace vantry::SentenceReading
