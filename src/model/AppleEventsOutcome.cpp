#include "model/AppleEventsOutcome.h"

#include <algorithm>
#include <array>

namespace vantry {

namespace {

// Where the first line break at or after `from` starts: U+000A to U+000D,
// U+0085, U+2028 or U+2029 (UTF-8); npos when there is none.
std::size_t lineBreak(std::string_view text, std::size_t from) {
    constexpr std::array<std::string_view, 7> breaks{"\n", "\v", "\f", "\r", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
    std::size_t first = std::string_view::npos;
    for (auto mark : breaks) first = std::min(first, text.find(mark, from));
    return first;
}

}  // namespace

std::optional<std::string> AppleEventsOutcome::targetName(std::string_view errorText) {
    constexpr std::string_view phrase = "Apple events to ";
    auto start = errorText.find(phrase);
    if (start == std::string_view::npos) return std::nullopt;
    start += phrase.size();
    auto end = std::min(errorText.find('.', start), lineBreak(errorText, start));
    std::string_view name = errorText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    constexpr std::string_view trimmed = "\"' ";
    auto first = name.find_first_not_of(trimmed);
    if (first == std::string_view::npos) return std::nullopt;
    name = name.substr(first, name.find_last_not_of(trimmed) - first + 1);
    return std::string(name);
}

AppleEventsOutcome AppleEventsOutcome::classify(int exitStatus, std::string_view errorText) {
    if (exitStatus == 0) return {Kind::ok, std::nullopt};
    if (errorText.find("(-1743)") != std::string_view::npos) return {Kind::denied, targetName(errorText)};
    if (errorText.find("(-1744)") != std::string_view::npos) return {Kind::consentRequired, targetName(errorText)};
    return {Kind::failed, std::nullopt};
}

}  // namespace vantry
