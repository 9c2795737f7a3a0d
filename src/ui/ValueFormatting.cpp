#include "ui/ValueFormatting.h"

#include "base/ByteUnits.h"
#include "base/IcuText.h"
#include "model/AppDefaults.h"
#include "platform/MeasurementSystem.h"

#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace vantry {

namespace {

icu::Locale icuLocale(const std::string& locale) { return IcuText::localeOf(locale); }

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

enum class NumberStyle { fixed, upTo, percent };

// The formatter of one style, kept per thread by locale and digits: a
// formatter used once runs ICU's slow path, and the live readings format
// numbers at every refresh.
const icu::number::LocalizedNumberFormatter& numberFormatter(NumberStyle style, int fractionDigits,
                                                             const std::string& locale) {
    using namespace icu::number;
    thread_local std::map<std::tuple<std::string, NumberStyle, int>, LocalizedNumberFormatter> formatters;
    auto key = std::make_tuple(std::string(icuLocale(locale).getName()), style, fractionDigits);
    auto found = formatters.find(key);
    if (found != formatters.end()) return found->second;
    LocalizedNumberFormatter made = NumberFormatter::withLocale(icuLocale(locale));
    switch (style) {
        case NumberStyle::fixed: made = made.precision(Precision::fixedFraction(fractionDigits)); break;
        case NumberStyle::upTo: made = made.precision(Precision::minMaxFraction(0, fractionDigits)); break;
        case NumberStyle::percent:
            made = made.unit(icu::MeasureUnit::getPercent())
                       .scale(Scale::powerOfTen(2))
                       .precision(Precision::fixedFraction(fractionDigits));
            break;
    }
    return formatters.emplace(std::move(key), std::move(made)).first->second;
}

// The whole bytes a size held in gigabytes stands for.
std::int64_t bytesOfSize(double gigabytes) {
    if (!std::isfinite(gigabytes)) return 0;
    const double bytes = gigabytes * kBytesPerGB;
    constexpr double most = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    double whole = std::round(std::clamp(bytes, -most, most));
    // Less than a byte is still something: it reads as one.
    if (whole == 0 && bytes != 0) whole = std::copysign(1.0, bytes);
    return static_cast<std::int64_t>(whole);
}

}  // namespace

std::string currentLocale() { return digitLocale(); }

const ByteCountFormatter& byteCountFormatter() {
    static const ByteCountFormatter formatter;
    return formatter;
}

const ByteCountFormatter& byteCountNumberFormatter() {
    static const ByteCountFormatter formatter(ByteCountFormatter::Parts::numberOnly);
    return formatter;
}

const ByteCountFormatter& byteCountUnitFormatter() {
    static const ByteCountFormatter formatter(ByteCountFormatter::Parts::unitOnly);
    return formatter;
}

std::string formatByteCount(std::int64_t bytes) {
    if (bytes < 1) return "none";
    return byteCountFormatter().string(bytes);
}

std::string formatSizeGB(double gigabytes, const std::string& locale) {
    return byteCountFormatter().string(bytesOfSize(gigabytes), locale);
}

std::pair<std::string, std::string> sizePartsGB(double gigabytes, const std::string& locale) {
    ByteCountFormatter::Split split = byteCountFormatter().split(bytesOfSize(gigabytes), locale);
    return {std::move(split.number), std::move(split.unit)};
}

std::string formatIdleOnDisk(double gigabytes) { return formatSizeGB(gigabytes, currentLocale()) + " sitting idle on disk"; }

std::string formatBytesDecimal(double bytes, const std::string& locale) {
    return formatSizeGB(std::isfinite(bytes) && bytes > 0 ? bytes / kBytesPerGB : 0.0, locale);
}

std::string formatNumber(double value, int fractionDigits, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = numberFormatter(NumberStyle::fixed, fractionDigits, locale).formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return std::to_string(value);
    return toUtf8(text);
}

std::string formatNumberUpTo(double value, int maxFractionDigits, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = numberFormatter(NumberStyle::upTo, maxFractionDigits, locale).formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return formatNumber(value, maxFractionDigits, locale);
    return toUtf8(text);
}

std::string formatPercent(double fraction, int fractionDigits, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = numberFormatter(NumberStyle::percent, fractionDigits, locale).formatDouble(fraction, status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return formatNumber(fraction * 100.0, fractionDigits, locale) + "%";
    return toUtf8(text);
}

std::pair<std::string, std::string> rateParts(double bytesPerSecond, const std::string& locale) {
    if (!std::isfinite(bytesPerSecond)) return {"\u2014", ""};
    const auto bytes = static_cast<std::int64_t>(std::trunc(std::clamp(bytesPerSecond, 0.0, 9e18)));
    const ByteCountFormatter::Split split = byteCountFormatter().split(bytes, locale);
    return {split.number, split.unit + "/s"};
}

std::string formatCompactBytes(double bytes, const std::string& locale) {
    // Moved up a unit where the rounded figure would read 1,000.
    if (bytes >= 999'500) return formatNumber(bytes / 1e6, 1, locale) + "M";
    if (bytes >= 1e3) return formatNumber(std::round(bytes / 1e3), 0, locale) + "K";
    return formatNumber(std::trunc(bytes), 0, locale);
}

std::string formatTemperature(std::optional<double> celsius) {
    if (!celsius || !std::isfinite(*celsius)) return "—";

    std::string unit = "auto";
    if (auto stored = AppDefaults::store().object("vantry.tempUnit")) {
        if (const auto* text = stored->asString()) unit = *text;
    }
    bool fahrenheit = unit == "fahrenheit";
    // The locale's own measures, as the C library reads LC_MEASUREMENT: ICU
    // takes C and C.UTF-8 for US English, which measure in metric.
    if (unit != "celsius" && unit != "fahrenheit") fahrenheit = measuresInUSUnits();

    const double degrees = fahrenheit ? std::round(*celsius * 9 / 5 + 32) : std::round(*celsius);
    if (std::fabs(degrees) > static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2)) return "—";
    return std::to_string(static_cast<long long>(degrees)) + (fahrenheit ? "°F" : "°C");
}

}  // namespace vantry
