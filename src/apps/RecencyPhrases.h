#pragma once

#include "base/Dates.h"

#include <unicode/calendar.h>

#include <string>

namespace vantry {

// Short phrases for a moment in the past, counted in calendar days of
// `calendar` and formatted in its locale and time zone (time as the locale
// writes hours and minutes, the full weekday, the day with the abbreviated
// month). Pure: they read only their arguments.
namespace RecencyPhrases {

// Whole days from the start of `date`'s day to the start of `now`'s day; 0
// when the calendar cannot tell; negative when `date` lies on a later day.
int calendarDaysBetween(Date date, Date now, const icu::Calendar& calendar);

// "Last open at <time>", "… yesterday at <time>", "… <weekday> at <time>"
// (2 to 6 days), else "Last open <day month>".
std::string lastOpenPhrase(Date date, Date now, const icu::Calendar& calendar);
// "Not opened since this morning / afternoon (from 12:00) / evening (from
// 18:00)" the same day, "… yesterday", "… <weekday>", else "… <day month>".
std::string notOpenedSincePhrase(Date date, Date now, const icu::Calendar& calendar);
// "Kept your computer awake since <time>", whatever the day.
std::string keptAwakeSincePhrase(Date date, const icu::Calendar& calendar);
// "Since this morning" (the same day, any hour), "Since yesterday",
// "Since <weekday>", else "Since <day month>".
std::string sincePhrase(Date date, Date now, const icu::Calendar& calendar);

// The formatted parts, for the phrases and their tests.
std::string timeText(Date date, const icu::Calendar& calendar);
std::string weekdayText(Date date, const icu::Calendar& calendar);
std::string dayMonthText(Date date, const icu::Calendar& calendar);

}  // namespace RecencyPhrases

}  // namespace vantry
