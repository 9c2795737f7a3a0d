#include "base/Text.h"
#include "base/Text.h"

namespace vantry {

std::vector<std::string_view> splitNonEmpty(std::string_view text, char separator) {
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

std::vector<std::string_view> splitFields(std::string_view text, char separator) {
    return splitFields(text, std::string_view(&separator, 1));
}

std::vector<std::string_view> splitFields(std::string_view text, std::string_view separator) {
    if (separator.empty()) return {text};
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            found.push_back(text.substr(start));
            return found;
        }
        found.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

std::vector<std::string_view> splitWordsAtMost(std::string_view text, std::size_t most, std::string_view blanks) {
    std::vector<std::string_view> found;
    if (most == 0) return found;
    std::size_t start = text.find_first_not_of(blanks);
    while (start != std::string_view::npos) {
        if (found.size() + 1 == most) {
            found.push_back(text.substr(start));
            break;
        }
        std::size_t end = text.find_first_of(blanks, start);
        if (end == std::string_view::npos) end = text.size();
        found.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(blanks, end);
    }
    return found;
}

std::vector<std::string_view> splitWords(std::string_view text, std::string_view blanks) {
    std::vector<std::string_view> found;
    std::size_t start = text.find_first_not_of(blanks);
    while (start != std::string_view::npos) {
        std::size_t end = text.find_first_of(blanks, start);
        if (end == std::string_view::npos) end = text.size();
        found.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(blanks, end);
    }
    return found;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        found.push_back(text.substr(start, end - start));
        start = next;
    }
    return found;
}

std::string joinedWith(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) text += separator;
        text += parts[index];
    }
    return text;
}

std::optional<double> decimalNumber(std::string_view text, PlusSign plus) {
    if (plus == PlusSign::allowed && text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<LeadingNumber<double>> leadingDecimalNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return LeadingNumber<double>{value, text.substr(static_cast<std::size_t>(end - text.data()))};
}

}  // namespace vantry
