#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"

#include <unicode/calendar.h>

namespace vantry {

// How long Keep Awake lasts.
enum class AwakeDuration {
    indefinite,  // no end
    hour,        // 3,600 seconds from the start
    restOfDay,   // until restOfDayEnd
};

template <>
struct RawNames<AwakeDuration> {
    static constexpr std::array names{"indefinite", "hour", "restOfDay"};
};

// When Keep Awake for the rest of the day ends: 23:00:00 of the date's day in
// the calendar when that is still ahead, else the start of the next day.
Date restOfDayEnd(Date now, const icu::Calendar& calendar);

// The options of the Keep Awake quick tool.
struct AwakeConfig {
    bool system = true;    // caffeinate -i
    bool display = false;  // caffeinate -d
    AwakeDuration duration = AwakeDuration::indefinite;

    friend bool operator==(const AwakeConfig&, const AwakeConfig&) = default;
};

}  // namespace vantry
