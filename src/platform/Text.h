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

// The lines of a tool's output, split at "\n", the empty ones left out; views into the text.
inline std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        if (!line.empty()) lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace vantry
