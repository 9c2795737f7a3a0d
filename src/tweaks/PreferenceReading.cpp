#include "tweaks/PreferenceReading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace vantry {

std::optional<bool> readPreferenceFlag(const std::optional<PreferenceValue>& value) {
    if (!value) return std::nullopt;
    if (const bool* flag = value->asBool()) return *flag;
    if (const std::int64_t* number = value->asInt()) return *number != 0;
    if (const double* number = value->asDouble()) return *number != 0;
    std::string text = *value->asString();
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "1" || text == "true" || text == "yes";
}

std::optional<std::int64_t> readPreferenceInteger(const std::optional<PreferenceValue>& value) {
    if (!value) return std::nullopt;
    if (const std::int64_t* number = value->asInt()) return *number;
    if (const double* number = value->asDouble()) {
        const double whole = std::trunc(*number);
        // Beyond 64 bits or not finite: no reading.
        if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(whole);
    }
    const std::string* text = value->asString();
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || negative)) digits.remove_prefix(1);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // Parsed with its sign so the most negative number still fits.
    const std::string signedText = (negative ? "-" : "") + std::string(digits);
    std::int64_t result = 0;
    auto [end, error] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), result);
    if (error != std::errc() || end != signedText.data() + signedText.size()) return std::nullopt;
    return result;
}

std::optional<double> readPreferenceNumber(const std::optional<PreferenceValue>& value) {
    if (!value) return std::nullopt;
    if (const double* number = value->asDouble()) return *number;
    if (const std::int64_t* number = value->asInt()) return static_cast<double>(*number);
    const std::string* text = value->asString();
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    // from_chars is the C locale's notation, but takes no leading plus.
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.remove_prefix(1);
    double result = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error != std::errc{} || digits.empty() || end != digits.data() + digits.size()) return std::nullopt;
    return result;
}

}  // namespace vantry
