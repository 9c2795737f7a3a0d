#include "model/AwakeConfig.h"

#include <memory>

namespace vantry {
namespace {

UDate toUDate(Date date) { return std::chrono::duration<double, std::milli>(date.time_since_epoch()).count(); }

Date fromUDate(UDate millis) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(millis)));
}

void setTimeOfDay(icu::Calendar& calendar, int hour) {
    calendar.set(UCAL_HOUR_OF_DAY, hour);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

}  // namespace

Date restOfDayEnd(Date now, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    UErrorCode status = U_ZERO_ERROR;
    const UDate nowMillis = toUDate(now);

    // 23:00 of today, unless that moment does not exist (a clock change skips it).
    work->setTime(nowMillis, status);
    work->setLenient(false);
    setTimeOfDay(*work, 23);
    UDate elevenPM = work->getTime(status);
    if (U_SUCCESS(status) && elevenPM > nowMillis) return fromUDate(elevenPM);

    // Otherwise the first moment of the next day.
    status = U_ZERO_ERROR;
    work->setLenient(true);
    work->setTime(nowMillis, status);
    work->add(UCAL_DATE, 1, status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        work->setTime(nowMillis + 86'400'000.0, status);
    }
    setTimeOfDay(*work, 0);
    UDate midnight = work->getTime(status);
    if (U_FAILURE(status)) return now + std::chrono::hours(24);
    return fromUDate(midnight);
}

}  // namespace vantry
