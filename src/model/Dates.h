#pragma once

#include <chrono>

namespace vantry {

using Date = std::chrono::system_clock::time_point;

// The far ends of the calendar that stored dates fall back to. The
// nanosecond system clock spans 1677 to 2262, so the sentinels are the first
// whole years inside that range rather than year 1 and year 4001.
inline Date distantPast() {
    using namespace std::chrono;
    return time_point_cast<Date::duration>(sys_days{year{1678} / January / 1});
}
inline Date distantFuture() {
    using namespace std::chrono;
    return time_point_cast<Date::duration>(sys_days{year{2262} / January / 1});
}

}  // namespace vantry
