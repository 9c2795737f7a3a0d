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

// Stored dates count seconds from 2001-01-01 00:00:00 UTC, with fraction.
inline constexpr double kReferenceDateUnixSeconds = 978'307'200.0;

inline double secondsSinceReferenceDate(Date date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count() - kReferenceDateUnixSeconds;
}

// Out-of-range or non-numeric seconds land on the distant dates instead of
// overflowing the clock.
inline Date dateFromReferenceSeconds(double seconds) {
    using namespace std::chrono;
    const double unix = seconds + kReferenceDateUnixSeconds;
    const double low = duration<double>(distantPast().time_since_epoch()).count();
    const double high = duration<double>(distantFuture().time_since_epoch()).count();
    if (!(unix > low)) return distantPast();
    if (unix >= high) return distantFuture();
    return Date(duration_cast<Date::duration>(duration<double>(unix)));
}

}  // namespace vantry
