#pragma once

#include <chrono>

namespace vantry {

using Date = std::chrono::system_clock::time_point;

// The far ends of the calendar that stored dates fall back to
// (0001-01-01 and 4001-01-01, UTC).
inline Date distantPast() {
    using namespace std::chrono;
    return time_point_cast<Date::duration>(sys_days{year{1} / January / 1});
}
inline Date distantFuture() {
    using namespace std::chrono;
    return time_point_cast<Date::duration>(sys_days{year{4001} / January / 1});
}

}  // namespace vantry
