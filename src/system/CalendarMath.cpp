#include "system/CalendarMath.h"

#include <memory>

namespace vantry {

namespace {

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
    work->add(field, amount, status);
    UDate moved = work->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(moved);
}

}  // namespace vantry
