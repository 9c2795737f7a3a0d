#include "overview/MetricSheetBuilders.h"

#include "base/IcuText.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

namespace vantry {

namespace {

std::string formatted(icu::DateFormat* format, Date date, const std::string& timeZone) {
    if (!format) return {};
    if (!timeZone.empty()) format->adoptTimeZone(icu::TimeZone::createTimeZone(timeZone.c_str()));
    icu::UnicodeString text;
    format->format(static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count()),
                   text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::Locale where(const std::string& locale) {
    return IcuText::sentenceLocaleOf(locale);
}

}  // namespace

std::string sheetClockTime(Date date, const std::string& locale, const std::string& timeZone) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, where(locale)));
    return formatted(format.get(), date, timeZone);
}

std::string sheetDateTime(Date date, const std::string& locale, const std::string& timeZone) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, where(locale)));
    return formatted(format.get(), date, timeZone);
}

}  // namespace vantry
