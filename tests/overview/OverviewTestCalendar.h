#pragma once

#include "base/Dates.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

namespace vantry::test {

inline std::unique_ptr<icu::Calendar> calendarIn(const char* zone) {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::Calendar>(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(zone), icu::Locale::getUS(), status));
}

// A wall-clock time in the calendar's zone.
inline Date local(const icu::Calendar& calendar, int y, int m, int d, int hour, int minute = 0) {
    std::unique_ptr<icu::Calendar> work(calendar.clone());
    work->clear();
    work->set(y, m - 1, d, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    return Date(std::chrono::duration_cast<Date::duration>(
        std::chrono::duration<double, std::milli>(work->getTime(status))));
}

// Sets the process's ICU locale for the life of the object.
class LocaleScope {
public:
    explicit LocaleScope(const char* id) : saved_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(id), status);
    }
    ~LocaleScope() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }

private:
    icu::Locale saved_;
};

}  // namespace vantry::test
