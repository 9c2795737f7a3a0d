#pragma once

#include "base/Dates.h"
#include "overview/MonthDay.h"

#include <unicode/calendar.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {


struct RestartMonth {
    int days = 0;                 // whole calendar days the computer has run
    std::vector<MonthDay> cells;  // one per day of the current month, the 1st first
    friend bool operator==(const RestartMonth&, const RestartMonth&) = default;
};

// The days since the boot (a boot in the future counts as now) and the
// month's cells; nothing without a boot time or when the calendar cannot
// count.
std::optional<RestartMonth> restartMonth(std::optional<Date> bootTime, Date now, const icu::Calendar& calendar);

// `restartMonth` kept for one boot time through the day it was read on, in
// the calendar's zone: a board drawn at every reading asks the calendar once
// a day instead of each time. Another boot, day, zone or calendar reads anew.
// Not thread-safe.
class RestartMonthMemo {
public:
    using Reader = std::function<std::optional<RestartMonth>(std::optional<Date>, Date, const icu::Calendar&)>;
    explicit RestartMonthMemo(Reader read = &restartMonth);

    std::optional<RestartMonth> operator()(std::optional<Date> bootTime, Date now, const icu::Calendar& calendar);

private:
    struct Kept {
        std::optional<Date> bootTime;
        Date from;
        Date until;
        std::string zone;
        std::string type;
        std::optional<RestartMonth> month;
    };
    Reader read_;
    std::optional<Kept> kept_;
};

// Days after today are ahead; today is today; days before the run's first
// day (the boot's day when it is this month and not the 1st) are before the
// run; the rest before today are in it.
std::vector<MonthDay> monthDays(int bootDay, bool sameMonth, int todayDay, int count);

// "Restarted today", "Restarted yesterday", "Restarted N days ago" (2-13),
// "Not restarted in N days" (14 and more).
std::string restartHeadline(int days);
// Nothing below 14 days; a nudge from 14; the nudge with waiting updates from 30.
std::optional<std::string> restartAdvice(int days);
// What a restart costs, shown beside the restart card's action.
const std::string& restartCaveat();

}  // namespace vantry
