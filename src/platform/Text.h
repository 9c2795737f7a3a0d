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
