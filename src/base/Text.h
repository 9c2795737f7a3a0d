#pragma once

// Reading tool output and kernel files: trimming, splitting lines, fields and
// words, and whole numbers that must be the entire text. Every parser in the
// tree reads through these, so an edge case (an empty field, a trailing
// separator, an overflowing counter) is answered once.

#include <charconv>
#include <concepts>
#include <optional>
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
std::vector<std::string_view> splitNonEmpty(std::string_view text, char separator);

// Every field between separators, empty ones included, as views into the text:
// "a,,b," at ',' gives "a", "", "b", ""; an empty text gives one empty field.
std::vector<std::string_view> splitFields(std::string_view text, char separator);
// The same at a separator of several characters ("a--b" at "--").
std::vector<std::string_view> splitFields(std::string_view text, std::string_view separator);

// The runs of text between any of the given characters (blanks by default),
// never empty: "  a \t b " gives "a", "b".
std::vector<std::string_view> splitWords(std::string_view text, std::string_view blanks = " \t");

// At most `most` words: the last one is the rest of the text from its first
// character on, blanks inside and after it kept ("a  b c " at 2 gives "a",
// "b c "), for listings whose last column is a name with spaces.
std::vector<std::string_view> splitWordsAtMost(std::string_view text, std::size_t most,
                                               std::string_view blanks = " \t");

// The lines of the text without their '\n'; a final newline does not start
// another line, blank lines in between are kept.
std::vector<std::string_view> splitLines(std::string_view text);

// The parts one after another with the separator between each two of them.
std::string joinedWith(const std::vector<std::string>& parts, std::string_view separator);

// Whether a number may be written with a leading '+'. Most tool output and
// kernel files never write one, so by default it is refused.
enum class PlusSign { refused, allowed };

// The whole number the entire text spells in the base (10 or 16: no "0x"),
// or nothing when the text is empty, holds anything else (whitespace
// included), carries a '-' for an unsigned type, or overflows the type.
template <std::integral Number>
std::optional<Number> wholeNumber(std::string_view text, int base = 10, PlusSign plus = PlusSign::refused) {
    if (plus == PlusSign::allowed && text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A whole number at the start of the text and what follows it ("123 kB" gives
// 123 and " kB"); nothing when the text does not start with a digit (or a '-'
// and a digit for a signed type) or the number overflows.
template <class Number>
struct LeadingNumber {
    Number value;
    std::string_view rest;
};

template <std::integral Number>
std::optional<LeadingNumber<Number>> leadingWholeNumber(std::string_view text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return LeadingNumber<Number>{value, text.substr(static_cast<std::size_t>(end - text.data()))};
}

// The decimal fraction the entire text spells in the C locale's notation
// ("-1.5", "2e3"), or nothing, on the same terms as wholeNumber.
std::optional<double> decimalNumber(std::string_view text, PlusSign plus = PlusSign::refused);

// A decimal fraction at the start of the text and what follows it ("0.42
// avg60" gives 0.42 and " avg60"), on the same terms as leadingWholeNumber.
std::optional<LeadingNumber<double>> leadingDecimalNumber(std::string_view text);

}  // namespace vantry
