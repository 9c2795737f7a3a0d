#include "ui/ValueFormatting.h"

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

// A size in a fixed storage unit, never converted to another for display:
// the figure in the locale's digits, then the unit word every size shares
// ("KB", never "kB").
std::string measurement(double value, ByteCountFormatter::Unit unit, int fractionDigits, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = numberFormatter(NumberStyle::fixed, fractionDigits, locale).formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    const std::string figure = U_FAILURE(status) ? std::to_string(value) : toUtf8(text);
    return figure + " " + ByteCountFormatter::unitWord(unit, value, locale);
}

}  // namespace

std::string currentLocale() { return digitLocale(); }

const ByteCountFormatter& byteCountFormatter() {
    static const ByteCountFormatter formatter;
    return formatter;
}

const ByteCountFormatter& byteCountNumberFormatter() {
    static const ByteCountFormatter formatter(ByteCountFormatter::Unit::bytes, ByteCountFormatter::Unit::petabytes,
                                              ByteCountFormatter::Parts::numberOnly);
    return formatter;
}

const ByteCountFormatter& byteCountUnitFormatter() {
    static const ByteCountFormatter formatter(ByteCountFormatter::Unit::bytes, ByteCountFormatter::Unit::petabytes,
                                              ByteCountFormatter::Parts::unitOnly);
    return formatter;
}

std::string formatByteCount(std::int64_t bytes) {
    if (bytes < 1) return "none";
    return byteCountFormatter().string(bytes);
}

std::string formatGB(double gigabytes, int fractionDigits, const std::string& locale) {
    return measurement(gigabytes, ByteCountFormatter::Unit::gigabytes, fractionDigits, locale);
}

std::string formatMB(double megabytes, int fractionDigits, const std::string& locale) {
    return measurement(megabytes, ByteCountFormatter::Unit::megabytes, fractionDigits, locale);
}

namespace {

// A size under one gigabyte in the largest binary unit it reaches, whole:
// megabytes, kilobytes, else bytes, so only zero reads 0.
std::string belowOneGB(double gigabytes, const std::string& locale) {
    const double megabytes = gigabytes * 1024.0;
    if (gigabytes == 0 || std::fabs(megabytes) >= 1.0 || !std::isfinite(gigabytes))
        return measurement(megabytes, ByteCountFormatter::Unit::megabytes, 0, locale);
    const double kilobytes = megabytes * 1024.0;
    if (std::fabs(kilobytes) >= 1.0) return measurement(kilobytes, ByteCountFormatter::Unit::kilobytes, 0, locale);
    // Less than one byte is still something: it reads as one.
    const double bytes = std::copysign(std::max(1.0, std::round(std::fabs(kilobytes * 1024.0))), gigabytes);
    return measurement(bytes, ByteCountFormatter::Unit::bytes, 0, locale);
}

}  // namespace

std::string formatSizeGB(double gigabytes, const std::string& locale) {
    if (gigabytes >= 1.0) return measurement(gigabytes, ByteCountFormatter::Unit::gigabytes, 1, locale);
    return belowOneGB(gigabytes, locale);
}

std::string formatCapacityGB(double gigabytes, const std::string& locale) {
    if (gigabytes >= 1000.0) return measurement(gigabytes / 1000.0, ByteCountFormatter::Unit::terabytes, 2, locale);
    if (gigabytes != 0 && std::fabs(gigabytes) < 1.0) return belowOneGB(gigabytes, locale);
    return measurement(std::round(gigabytes), ByteCountFormatter::Unit::gigabytes, 0, locale);
}

std::string formatIdleOnDisk(double gigabytes) {
    return formatCapacityGB(gigabytes, currentLocale()) + " sitting idle on disk";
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

std::string formatCompactBytes(double bytes, const std::string& locale) {
    if (bytes >= 1048576.0) return formatNumber(bytes / 1048576.0, 1, locale) + "M";
    if (bytes >= 1024.0) return formatNumber(std::round(bytes / 1024.0), 0, locale) + "K";
    return formatNumber(std::trunc(bytes), 0, locale);
}

std::string formatBytesDecimal(double bytes, const std::string& locale) {
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = bytes >= 0 ? bytes : 0;  // also catches NaN
    if (value < 1000) return formatNumber(std::floor(value), 0, locale) + " B";
    value /= 1000;
    int index = 1;
    while (value >= 1000 && index < 4) {
        value /= 1000;
        ++index;
    }
    return formatNumber(value, 1, locale) + " " + units[index];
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
