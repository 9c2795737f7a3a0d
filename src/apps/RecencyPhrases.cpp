#include "apps/RecencyPhrases.h"

#include "system/CalendarMath.h"

namespace vantry::RecencyPhrases {

int calendarDaysBetween(Date date, Date now, const icu::Calendar& calendar) {
    return vantry::calendarDaysBetween(date, now, calendar).value_or(0);
}

std::string timeText(Date date, const icu::Calendar& calendar) { return formattedDate(date, u"jmm", calendar); }
std::string weekdayText(Date date, const icu::Calendar& calendar) { return formattedDate(date, u"EEEE", calendar); }
std::string dayMonthText(Date date, const icu::Calendar& calendar) { return formattedDate(date, u"dMMM", calendar); }

std::string lastOpenPhrase(Date date, Date now, const icu::Calendar& calendar) {
    const int days = calendarDaysBetween(date, now, calendar);
    if (days == 0) return "Last open at " + timeText(date, calendar);
    if (days == 1) return "Last open yesterday at " + timeText(date, calendar);
    if (days >= 2 && days <= 6) return "Last open " + weekdayText(date, calendar) + " at " + timeText(date, calendar);
    return "Last open " + dayMonthText(date, calendar);
}

std::string notOpenedSincePhrase(Date date, Date now, const icu::Calendar& calendar) {
    const int days = calendarDaysBetween(date, now, calendar);
    if (days == 0) {
        const int hour = calendarField(date, UCAL_HOUR_OF_DAY, calendar).value_or(0);
        if (hour < 12) return "Not opened since this morning";
        if (hour < 18) return "Not opened since this afternoon";
        return "Not opened since this evening";
    }
    if (days == 1) return "Not opened since yesterday";
    if (days >= 2 && days <= 6) return "Not opened since " + weekdayText(date, calendar);
    return "Not opened since " + dayMonthText(date, calendar);
}

std::string keptAwakeSincePhrase(Date date, const icu::Calendar& calendar) {
    return "Kept your computer awake since " + timeText(date, calendar);
}

std::string sincePhrase(Date date, Date now, const icu::Calendar& calendar) {
    const int days = calendarDaysBetween(date, now, calendar);
    if (days == 0) return "Since this morning";
    if (days == 1) return "Since yesterday";
    if (days >= 2 && days <= 6) return "Since " + weekdayText(date, calendar);
    return "Since " + dayMonthText(date, calendar);
}

}  // namespace vantry::RecencyPhrases
