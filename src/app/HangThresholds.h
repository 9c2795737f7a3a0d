#pragma once

#include <chrono>
#include <cstdint>

namespace vantry {

// The hang watchdog's four nanosecond thresholds.
struct HangThresholds {
    std::uint64_t sampleNanos = 250'000'000;        // tick: timer and ping interval
    std::uint64_t recordNanos = 2'000'000'000;      // an unanswered ping this old goes into the marker
    std::uint64_t reportableNanos = 5'000'000'000;  // an answered ping this late is reported
    std::uint64_t severeNanos = 9'000'000'000;      // never explained by system-wide pressure

    static constexpr HangThresholds standard() { return HangThresholds{}; }

    // Built from four durations; the thresholds never decrease (a negative or
    // smaller duration takes the threshold before it).
    static constexpr HangThresholds fromDurations(std::chrono::nanoseconds sample, std::chrono::nanoseconds record,
                                                  std::chrono::nanoseconds reportable,
                                                  std::chrono::nanoseconds severe) {
        auto atLeast = [](std::chrono::nanoseconds duration, std::uint64_t floor) {
            if (duration.count() < 0) return floor;
            const auto value = static_cast<std::uint64_t>(duration.count());
            return value > floor ? value : floor;
        };
        HangThresholds thresholds;
        thresholds.sampleNanos = atLeast(sample, 0);
        thresholds.recordNanos = atLeast(record, thresholds.sampleNanos);
        thresholds.reportableNanos = atLeast(reportable, thresholds.recordNanos);
        thresholds.severeNanos = atLeast(severe, thresholds.reportableNanos);
        return thresholds;
    }

    friend bool operator==(const HangThresholds&, const HangThresholds&) = default;
};

}  // namespace vantry
