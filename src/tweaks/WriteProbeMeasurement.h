#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace vantry {

// The result of a folder write probe: the samples in the order measured and
// their median (the lower middle value for an even count; zero for none).
struct WriteProbeMeasurement {
    using Duration = std::chrono::nanoseconds;

    std::vector<Duration> samples;
    Duration median{0};

    static WriteProbeMeasurement from(std::vector<Duration> samples) {
        WriteProbeMeasurement measurement;
        if (!samples.empty()) {
            std::vector<Duration> sorted = samples;
            std::sort(sorted.begin(), sorted.end());
            measurement.median = sorted[(sorted.size() - 1) / 2];
        }
        measurement.samples = std::move(samples);
        return measurement;
    }

    friend bool operator==(const WriteProbeMeasurement&, const WriteProbeMeasurement&) = default;
};

}  // namespace vantry
