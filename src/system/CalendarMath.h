#pragma once

#include "base/Dates.h"

#include <unicode/calendar.h>

#include <optional>
#include <string>

namespace vantry {

// Calendar arithmetic in the calendar's own time zone, as the day-based
// readings need it. Each gives nothing when the calendar cannot form the date.

// The first moment of the day that holds `date`.
std::optional<Date> startOfDay(Date date, const icu::Calendar& calendar);

// `date` moved by `amount` of a calendar field (UCAL_DATE for days keeps the
// wall-clock time; UCAL_HOUR_OF_DAY adds elapsed hours).
// Whether the calendar puts both dates on the same day (false when it cannot tell).
bool isSameDay(Date a, Date b, const icu::Calendar& calendar);

std::optional<Date> addingToDate(Date date, UCalendarDateFields field, int amount, const icu::Calendar& calendar);

// Whole calendar days from the start of `from`'s day to the start of `to`'s
// day (negative when `to` is earlier), not 24-hour periods.
std::optional<int> calendarDaysBetween(Date from, Date to, const icu::Calendar& calendar);

// A field of the date as the calendar reads it (UCAL_DATE for the day of the
// month, UCAL_HOUR_OF_DAY for the hour).
std::optional<int> calendarField(Date date, UCalendarDateFields field, const icu::Calendar& calendar);

// How many days the month holding `date` has.
std::optional<int> daysInMonth(Date date, const icu::Calendar& calendar);

// Whether both dates fall in one month of one year (false when it cannot tell).
bool isSameMonth(Date a, Date b, const icu::Calendar& calendar);

// The date written by the skeleton's best pattern ("MMMMy" gives "March 2024")
// in the calendar's locale (else the process's) and its time zone; nothing
// when the locale has no such pattern.
std::string formattedDate(Date date, const char16_t* skeleton, const icu::Calendar& calendar);

}  // namespace vantry
