#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

inline constexpr std::string_view kAsciiWhitespace = " \t\n\r\v\f";

// The text without the given characters at either end, as a view into it.
constexpr std::string_view trimmedView(std::string_view text, std::string_view characters = kAsciiWhitespace) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

// The same as a string of its own.
inline std::string trimmed(std::string_view text, std::string_view characters = kAsciiWhitespace) {
    return std::string(trimmedView(text, characters));
}

// The non-empty stretches of the text between separators, as views into it
// ("a\n\nb" at '\n' gives "a", "b").
inline std::vector<std::string_view> splitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

// The parts one after another with the separator between each two of them.
inline std::string joinedWith(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) text += separator;
        text += parts[index];
    }
    return text;
}

}  // namespace vantry
