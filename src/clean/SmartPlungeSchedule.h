#pragma once

#include "base/RawEnum.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// How often the scheduled clean may run. Stored by its raw value.
enum class SmartPlungeSchedule { off, daily, weekly, monthly };

template <>
struct RawNames<SmartPlungeSchedule> {
    static constexpr std::array names{"off", "daily", "weekly", "monthly"};
};

// The picker's label: "Off", "Daily", "Weekly", "Monthly".
std::string title(SmartPlungeSchedule schedule);
// The word running text uses: "manual" for off, else the lower-case cadence.
std::string cadenceWord(SmartPlungeSchedule schedule);
// 1, 7 and 30; none for off.
std::optional<int> dayCount(SmartPlungeSchedule schedule);
// Fixed seconds (a month is 30 days); none for off, which is never due.
std::optional<std::int64_t> periodSeconds(SmartPlungeSchedule schedule);

}  // namespace vantry
