#pragma once

#include "base/Dates.h"

#include <unicode/calendar.h>

#include <string>

namespace vantry {

// Short phrases that tell a past moment next to a running app. Days are
// counted by the calendar (start of day to start of day, so two moments of
// one day are 0 apart and a moment before midnight is "yesterday" a minute
// later); times, weekdays and dates are written in the calendar's locale and
// time zone. Pure.

// "Last open at <time>", "Last open yesterday at <time>", "Last open
// <weekday> at <time>" for 2 to 6 days, else "Last open <day month>".
std::string lastOpenPhrase(Date date, Date now, const icu::Calendar& calendar);

// "Not opened since this morning / afternoon (from 12) / evening (from 18)"
// on the same day, "... since yesterday", "... since <weekday>" for 2 to 6
// days, else "... since <day month>".
std::string notOpenedSincePhrase(Date date, Date now, const icu::Calendar& calendar);

// "Kept your computer awake since <time>", whatever the day.
std::string keptAwakeSincePhrase(Date date, const icu::Calendar& calendar);

// "Since this morning" on the same day (whatever the hour), "Since
// yesterday", "Since <weekday>" for 2 to 6 days, else "Since <day month>".
std::string sincePhrase(Date date, Date now, const icu::Calendar& calendar);

// What the phrases insert, in the calendar's locale and zone.
std::string recencyTime(Date date, const icu::Calendar& calendar);
std::string recencyWeekday(Date date, const icu::Calendar& calendar);
std::string recencyDayAndMonth(Date date, const icu::Calendar& calendar);

}  // namespace vantry
