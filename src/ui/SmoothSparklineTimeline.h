#pragma once

#include "ui/Outline.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantry {

// The live chart's timeline: every reading taken in is stamped with the
// time it arrived and eases from the previous reading's value into its own
// with time constant `tau`, while the chart's right edge closes on the
// newest arrival. Plain values; the view reads a monotonic clock in seconds
// and asks for the points of a frame.
//
// Guards: a top that is not positive and finite means an automatic scale, a
// window that is not positive and finite means a span from the series
// length, a `tau` that is not positive means no easing, at least one frame a
// second, and a reading that is not finite is skipped.
class SmoothSparklineTimeline {
public:
    struct Parameters {
        std::optional<double> maxValue;
        std::optional<double> window;  // seconds across the width
        double tau = 0.3;
        double maxFPS = 30;
        double settleAfter = 1;
    };

    struct Sample {
        double t = 0;
        double a = 0;
        double aFrom = 0;
        double b = 0;
        double bFrom = 0;
        friend bool operator==(const Sample&, const Sample&) = default;
    };

    struct Point {
        double x = 0;
        double y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };

    explicit SmoothSparklineTimeline(Parameters parameters);

    // Lays the whole series out one interval apart, ending now, at rest.
    void seed(const std::vector<double>& values, const std::optional<std::vector<double>>& secondary, double now);

    // Takes in the newest reading of a new series; false when nothing was
    // taken (an empty series, a reading that is not finite).
    bool ingest(const std::vector<double>& values, const std::optional<std::vector<double>>& secondary, double now);

    // The settle wait ran out: everything is drawn at its final value.
    void settle() { settled_ = true; }

    // The time at the chart's right edge.
    double headTime(double now, bool frozen) const;
    // A sample's value in a series at `now`.
    double eased(double target, double from, double t, double now, bool frozen) const;
    // Seconds across the width for a series of `seriesLength` readings.
    double span(std::size_t seriesLength) const;
    // The value drawn on the top line.
    double scaleTop(double now, bool frozen) const;

    // The points of one series for a canvas of w × h at `now` (empty below
    // two samples).
    std::vector<Point> points(bool secondary, double w, double h, double now, bool frozen,
                              std::size_t seriesLength) const;

    // Seconds between frames while animating.
    double frameInterval() const;
    double settleAfter() const;
    const Parameters& parameters() const { return parameters_; }

    const std::vector<Sample>& samples() const { return samples_; }
    double interval() const { return interval_; }
    double lastT() const { return lastT_; }
    double headFrom() const { return headFrom_; }
    bool settled() const { return settled_; }
    std::int64_t dataStamp() const { return dataStamp_; }

    // Samples above this many are thinned to about `kThinTarget`.
    static constexpr std::size_t kThinAbove = 1200;
    static constexpr std::size_t kThinTarget = 600;

private:
    bool easing() const { return parameters_.tau > 0; }
    void trimAndThin(double now, std::size_t seriesLength);

    Parameters parameters_;
    std::vector<Sample> samples_;
    double interval_ = 1.0;
    double lastT_ = 0;
    double headFrom_ = 0;
    bool settled_ = true;
    std::int64_t dataStamp_ = 0;
};

// The monotone cubic curve through the points (Fritsch–Carlson): a move to
// the first, then one cubic per segment; empty for fewer than two points.
Outline monotonePath(const std::vector<SmoothSparklineTimeline::Point>& points);

}  // namespace vantry
