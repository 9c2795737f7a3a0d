#include "overview/RestartMonth.h"

#include "base/CountWording.h"

#include "system/CalendarMath.h"

#include <algorithm>

namespace vantry {

std::vector<MonthDay> monthDays(int bootDay, bool sameMonth, int todayDay, int count) {
    std::vector<MonthDay> cells;
    if (count < 1) return cells;
    const int today = std::clamp(todayDay, 1, count);
    const int runStart = sameMonth && bootDay >= 2 ? bootDay : 1;
    cells.reserve(static_cast<std::size_t>(count));
    for (int day = 1; day <= count; ++day) {
        if (day > today) {
            cells.push_back(MonthDay::ahead);
        } else if (day == today) {
            cells.push_back(MonthDay::today);
        } else if (day < std::min(runStart, today)) {
            cells.push_back(MonthDay::beforeRun);
        } else {
            cells.push_back(MonthDay::inRun);
        }
    }
    return cells;
}

std::optional<RestartMonth> restartMonth(std::optional<Date> bootTime, Date now, const icu::Calendar& calendar) {
    if (!bootTime) return std::nullopt;
    const Date start = std::min(*bootTime, now);
    auto days = calendarDaysBetween(start, now, calendar);
    auto count = daysInMonth(now, calendar);
    auto todayDay = calendarField(now, UCAL_DATE, calendar);
    auto startDay = calendarField(start, UCAL_DATE, calendar);
    if (!days || !count || !todayDay || !startDay) return std::nullopt;
    const bool sameMonth = isSameMonth(start, now, calendar);
    return RestartMonth{std::max(*days, 0), monthDays(sameMonth ? *startDay : 0, sameMonth, *todayDay, *count)};
}

namespace {

std::string zoneOf(const icu::Calendar& calendar) {
    icu::UnicodeString id;
    calendar.getTimeZone().getID(id);
    std::string zone;
    return id.toUTF8String(zone);
}

}  // namespace

RestartMonthMemo::RestartMonthMemo(Reader read) : read_(std::move(read)) {}

std::optional<RestartMonth> RestartMonthMemo::operator()(std::optional<Date> bootTime, Date now,
                                                         const icu::Calendar& calendar) {
    const std::string zone = zoneOf(calendar);
    const std::string type = calendar.getType();
    if (kept_ && kept_->bootTime == bootTime && kept_->zone == zone && kept_->type == type && now >= kept_->from &&
        now < kept_->until) {
        return kept_->month;
    }
    auto month = read_(bootTime, now, calendar);
    const auto from = startOfDay(now, calendar);
    const auto until = from ? addingToDate(*from, UCAL_DATE, 1, calendar) : std::nullopt;
    // A day the calendar cannot bound is read again next time.
    if (from && until) {
        kept_ = Kept{bootTime, *from, *until, zone, type, month};
    } else {
        kept_.reset();
    }
    return month;
}

std::string restartHeadline(int days) {
    days = std::max(days, 0);
    if (days <= 13) {
        return formatCountMessage(
            "{count, plural, =0 {Restarted today} =1 {Restarted yesterday} other {Restarted # days ago}}", days);
    }
    return formatCountMessage("{count, plural, other {Not restarted in # days}}", days);
}

std::optional<std::string> restartAdvice(int days) {
    if (days < 14) return std::nullopt;
    if (days < 30) return "Restarting often clears up slowness.";
    return "Restarting clears up slowness, and updates waiting on a restart cannot finish until you do.";
}

const std::string& restartCaveat() {
    static const std::string caveat = "Closes everything you have open";
    return caveat;
}

}  // namespace vantry
