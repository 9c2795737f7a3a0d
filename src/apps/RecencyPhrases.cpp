#include "apps/RecencyPhrases.h"

#include "system/CalendarMath.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace vantry {

namespace {

icu::Locale localeOf(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = calendar.getLocale(ULOC_VALID_LOCALE, status);
    if (U_FAILURE(status) || locale.isBogus() || std::string(locale.getName()).empty() ||
        std::string(locale.getName()) == "root") {
        return icu::Locale::getDefault();
    }
    return locale;
}

// One element of the base format: the skeleton's best pattern for the locale,
// in the calendar's own calendar and time zone.
std::string formatted(Date date, const icu::Calendar& calendar, const char16_t* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeOf(calendar);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) return {};
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    format.setCalendar(calendar);
    format.setContext(UDISPCTX_CAPITALIZATION_NONE, status);
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format.format(static_cast<UDate>(milliseconds), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

int daysBetween(Date date, Date now, const icu::Calendar& calendar) {
    return calendarDaysBetween(date, now, calendar).value_or(0);
}

}  // namespace

std::string recencyTime(Date date, const icu::Calendar& calendar) { return formatted(date, calendar, u"jmm"); }
std::string recencyWeekday(Date date, const icu::Calendar& calendar) { return formatted(date, calendar, u"EEEE"); }
std::string recencyDayAndMonth(Date date, const icu::Calendar& calendar) { return formatted(date, calendar, u"dMMM"); }

std::string lastOpenPhrase(Date date, Date now, const icu::Calendar& calendar) {
    const int days = daysBetween(date, now, calendar);
    if (days == 0) return "Last open at " + recencyTime(date, calendar);
    if (days == 1) return "Last open yesterday at " + recencyTime(date, calendar);
    if (days >= 2 && days <= 6) return "Last open " + recencyWeekday(date, calendar) + " at " + recencyTime(date, calendar);
    return "Last open " + recencyDayAndMonth(date, calendar);
}

std::string notOpenedSincePhrase(Date date, Date now, const icu::Calendar& calendar) {
    const int days = daysBetween(date, now, calendar);
    if (days == 0) {
        const int hour = calendarField(date, UCAL_HOUR_OF_DAY, calendar).value_or(0);
        if (hour < 12) return "Not opened since this morning";
        if (hour < 18) return "Not opened since this afternoon";
        return "Not opened since this evening";
    }
    if (days == 1) return "Not opened since yesterday";
    if (days >= 2 && days <= 6) return "Not opened since " + recencyWeekday(date, calendar);
    return "Not opened since " + recencyDayAndMonth(date, calendar);
}

std::string keptAwakeSincePhrase(Date date, const icu::Calendar& calendar) {
    return "Kept your computer awake since " + recencyTime(date, calendar);
}

std::string sincePhrase(Date date, Date now, const icu::Calendar& calendar) {
    const int days = daysBetween(date, now, calendar);
    if (days == 0) return "Since this morning";
    if (days == 1) return "Since yesterday";
    if (days >= 2 && days <= 6) return "Since " + recencyWeekday(date, calendar);
    return "Since " + recencyDayAndMonth(date, calendar);
}

}  // namespace vantry
