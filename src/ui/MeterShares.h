#pragma once

#include <cstdint>
#include <vector>

namespace vantry {

// The arithmetic of the kit's two gauges: the share a meter bar fills and
// speaks, and how a segmented meter splits its width and speaks its parts.
// A value that is not a number reads as 0, so a gauge never draws or speaks
// "nan".
struct MeterShares {
    // The bar's filled share, within 0...1.
    static double filled(double fraction);
    // The whole percent the bar speaks: 100 from 1 up, else the share
    // rounded, halves away from zero; never below 0.
    static std::int64_t spokenPercent(double fraction);

    // The sum of all values (negative ones too), at least 0.0001.
    static double total(const std::vector<double>& values);
    // The values drawn, by position: above 0 and at least half a percent of the total.
    static std::vector<std::size_t> shown(const std::vector<double>& values);

    struct Span {
        std::size_t index = 0;  // of the segment
        double x = 0;
        double width = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };
    // Where the shown segments lie across `width`, `gap` apart, sharing the
    // room in proportion to their values.
    static std::vector<Span> spans(const std::vector<double>& values, double width, double gap);

    // A segment's spoken share of the total, in whole percent.
    static std::int64_t segmentPercent(double value, double total);
};

}  // namespace vantry
