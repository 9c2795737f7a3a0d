#include "ui/ByteCountFormatter.h"

#include "base/CountWording.h"
#include "base/IcuText.h"

#include <unicode/numberformatter.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace vantry {

namespace {

const char* const kUnitWords[] = {"bytes", "kB", "MB", "GB", "TB", "PB"};

int fractionDigitsFor(ByteCountFormatter::Unit unit) {
    switch (unit) {
    case ByteCountFormatter::Unit::bytes:
    case ByteCountFormatter::Unit::kilobytes: return 0;
    case ByteCountFormatter::Unit::megabytes: return 1;
    default: return 2;
    }
}

// Rounds the way the number style will (ties to even), so the unit is picked
// from the figure that is actually shown.
double roundedAt(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::nearbyint(value * scale) / scale;
}

std::string numberText(double value, int maxFractionDigits, const std::string& locale) {
    using namespace icu::number;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc = IcuText::localeOf(locale);
    // A formatter is dear to make and cheap to use: each thread keeps the
    // ones it made, by locale and fraction digits.
    thread_local std::map<std::pair<std::string, int>, LocalizedNumberFormatter> formatters;
    auto found = formatters.find({loc.getName(), maxFractionDigits});
    if (found == formatters.end()) {
        found = formatters
                    .emplace(std::pair<std::string, int>{loc.getName(), maxFractionDigits},
                             NumberFormatter::withLocale(loc)
                                 .precision(Precision::maxFraction(maxFractionDigits))
                                 .roundingMode(UNUM_ROUND_HALFEVEN))
                    .first;
    }
    auto formatted = found->second.formatDouble(value, status);
    std::string out;
    if (U_SUCCESS(status)) formatted.toString(status).toUTF8String(out);
    if (U_FAILURE(status)) return std::to_string(static_cast<long long>(std::llround(value)));
    return out;
}

}  // namespace

ByteCountFormatter::Split ByteCountFormatter::split(std::int64_t bytes, const std::string& locale) const {
    const bool negative = bytes < 0;
    const double magnitude = std::fabs(static_cast<double>(bytes));
    constexpr int largest = static_cast<int>(Unit::petabytes);

    int unit = 0;
    double value = magnitude;
    while (unit < largest) {
        if (unit == 0 && magnitude < 1000) break;
        if (unit > 0 && roundedAt(value, fractionDigitsFor(static_cast<Unit>(unit))) < 1000) break;
        value /= 1000.0;
        ++unit;
    }

    Split out;
    if (unit == 0) {
        out.number = numberText(negative ? -magnitude : magnitude, 0, locale);
        out.unit = unitWord(Unit::bytes, magnitude, locale);
        return out;
    }
    out.number = numberText(negative ? -value : value, fractionDigitsFor(static_cast<Unit>(unit)), locale);
    out.unit = unitWord(static_cast<Unit>(unit), value, locale);
    return out;
}

std::string ByteCountFormatter::unitWord(Unit unit, double figure, const std::string& locale) {
    if (unit != Unit::bytes) return kUnitWords[static_cast<int>(unit)];
    return formatCountMessage("{count, plural, one {byte} other {bytes}}",
                              static_cast<std::int64_t>(std::llround(std::fabs(figure))), locale);
}

std::string ByteCountFormatter::string(std::int64_t bytes, const std::string& locale) const {
    const Split parts = split(bytes, locale);
    switch (parts_) {
    case Parts::numberOnly: return parts.number;
    case Parts::unitOnly: return parts.unit;
    case Parts::numberAndUnit: break;
    }
    return parts.number + " " + parts.unit;
}

}  // namespace vantry
