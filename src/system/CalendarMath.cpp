/*
 * Answers day, month and formatting questions through ICU, converting each Date to ICU's
 * milliseconds and back. Each calculation works on a clone of the caller's calendar, because
 * setting a time or adding to a field changes the object. One status runs through the ICU calls of
 * a function: a call that finds an earlier failure does nothing, so a check at the end covers them
 * all. The same-day and day-count answers build on startOfDay, the same-month answer on
 * calendarField.
 */
#include "system/CalendarMath.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace vantry {

namespace {

// ICU counts milliseconds since 1970 in a double, so 1.5 s after the epoch becomes 1500.0.
UDate toUDate(Date date) { return std::chrono::duration<double, std::milli>(date.time_since_epoch()).count(); }

Date fromUDate(UDate millis) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(millis)));
}

}  // namespace

std::optional<Date> startOfDay(Date date, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    if (!work) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    work->setTime(toUDate(date), status);
    work->set(UCAL_HOUR_OF_DAY, 0);
    work->set(UCAL_MINUTE, 0);
    work->set(UCAL_SECOND, 0);
    work->set(UCAL_MILLISECOND, 0);
    // set() only stores the fields; the moment is worked out from them here, in the calendar's
    // zone, so 15:42:07.250 becomes 00:00:00.000 of that day.
    UDate start = work->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(start);
}

bool isSameDay(Date a, Date b, const icu::Calendar& calendar) {
    auto first = startOfDay(a, calendar);
    auto second = startOfDay(b, calendar);
    return first && second && *first == *second;
}

std::optional<Date> addingToDate(Date date, UCalendarDateFields field, int amount, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    if (!work) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    work->setTime(toUDate(date), status);
    // A day the target month lacks is pinned to its last one: 31 January 2024 plus one month gives
    // 29 February.
    work->add(field, amount, status);
    UDate moved = work->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(moved);
}

std::optional<int> calendarDaysBetween(Date from, Date to, const icu::Calendar& calendar) {
    auto start = startOfDay(from, calendar);
    auto end = startOfDay(to, calendar);
    if (!start || !end) return std::nullopt;
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    if (!work) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Adding days keeps the wall-clock time, so from one start of a day the
    // count lands exactly on the other's, whatever daylight saving does between.
    work->setTime(toUDate(*start), status);
    // The difference moves the clone towards the end date and counts the steps. From 23:00 on the
    // 9th to 01:00 on the 10th the two starts lie one day apart, so the answer is 1 after only two
    // hours.
    const int days = work->fieldDifference(toUDate(*end), UCAL_DATE, status);
    if (U_FAILURE(status)) return std::nullopt;
    return days;
}

std::optional<int> calendarField(Date date, UCalendarDateFields field, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    if (!work) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    work->setTime(toUDate(date), status);
    // ICU counts months from 0, so UCAL_MONTH reads 2 in March.
    const int value = work->get(field, status);
    if (U_FAILURE(status)) return std::nullopt;
    return value;
}

std::optional<int> daysInMonth(Date date, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    if (!work) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    work->setTime(toUDate(date), status);
    // The actual maximum depends on the date set above: 29 for February 2024, 28 for February
    // 2023.
    const int days = work->getActualMaximum(UCAL_DAY_OF_MONTH, status);
    if (U_FAILURE(status)) return std::nullopt;
    return days;
}

bool isSameMonth(Date a, Date b, const icu::Calendar& calendar) {
    // The extended year runs on through the eras, so 1 BC (0) and 1 AD (1) differ, where the plain
    // year is 1 for both.
    auto yearA = calendarField(a, UCAL_EXTENDED_YEAR, calendar);
    auto yearB = calendarField(b, UCAL_EXTENDED_YEAR, calendar);
    auto monthA = calendarField(a, UCAL_MONTH, calendar);
    auto monthB = calendarField(b, UCAL_MONTH, calendar);
    return yearA && yearB && monthA && monthB && *yearA == *yearB && *monthA == *monthB;
}

namespace {

// The calendar's own locale, else the process's current one.
icu::Locale localeOf(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = calendar.getLocale(ULOC_VALID_LOCALE, status);
    if (U_FAILURE(status) || locale.isBogus() || std::string(locale.getName()).empty()) return icu::Locale::getDefault();
    return locale;
}

}  // namespace

std::string formattedDate(Date date, const char16_t* skeleton, const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeOf(calendar);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // Must come before the generator is used: after a failure there may be none.
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    // The formatter takes a copy, which brings the caller's time zone with it and leaves ownership
    // with the caller.
    formatter.setCalendar(calendar);
    formatter.setContext(UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    formatter.format(toUDate(date), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vantry
