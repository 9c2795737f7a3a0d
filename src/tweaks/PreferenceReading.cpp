#include "tweaks/PreferenceReading.h"
#include "base/Text.h"

#include <algorithm>
#include <cctype>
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
    return wholeNumber<std::int64_t>(*text, 10, PlusSign::allowed);
}

std::optional<double> readPreferenceNumber(const std::optional<PreferenceValue>& value) {
    if (!value) return std::nullopt;
    if (const double* number = value->asDouble()) return *number;
    if (const std::int64_t* number = value->asInt()) return static_cast<double>(*number);
    const std::string* text = value->asString();
    if (!text) return std::nullopt;
    return decimalNumber(*text, PlusSign::allowed);
}

}  // namespace vantry
