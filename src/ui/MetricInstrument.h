#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// One ring of the rings instrument: a power source's charge. (The source's
// kind, which picks the symbol drawn in the ring, comes with the power
// sources of the devices page.)
struct MetricRing {
    std::string id;
    double fraction = 0;  // charge, 0...1
    bool low = false;
    bool saving = false;  // drawn like low
    friend bool operator==(const MetricRing&, const MetricRing&) = default;
};

// One slot of a timeline: the state held, not held, or still to come.
enum class MetricSlot { on, off, ahead };

// The numbers of one small reading drawing (never colours or sizes): a level
// over time, bars of a rate, two rates, a composition, a lit range, rings,
// a gauge, a timeline, a progress bar, a matrix of dots, a standing in a
// ranking, or nothing read yet. Fractions outside 0...1 are clamped where
// they are drawn; lists may be empty.
struct MetricInstrument {
    struct Level {
        std::vector<double> points;  // oldest first, in the unit of `ceiling`
        double ceiling = 0;
        std::optional<double> usual;
        std::optional<double> event;  // 0 at the oldest point, 1 at the newest
        friend bool operator==(const Level&, const Level&) = default;
    };
    struct Rate {
        std::vector<double> samples;
        double ceiling = 0;
        friend bool operator==(const Rate&, const Rate&) = default;
    };
    struct Duplex {
        std::vector<double> up;
        std::vector<double> down;
        double ceiling = 0;
        friend bool operator==(const Duplex&, const Duplex&) = default;
    };
    struct Composition {
        std::vector<double> shares;
        friend bool operator==(const Composition&, const Composition&) = default;
    };
    struct Range {
        double fraction = 0;
        std::int64_t steps = 0;  // the first ⌈fraction × steps⌉ bars are lit
        friend bool operator==(const Range&, const Range&) = default;
    };
    struct Rings {
        std::vector<MetricRing> rings;
        friend bool operator==(const Rings&, const Rings&) = default;
    };
    struct Gauge {
        double fraction = 0;
        std::int64_t ticks = 0;
        friend bool operator==(const Gauge&, const Gauge&) = default;
    };
    struct Timeline {
        std::vector<MetricSlot> entries;  // oldest first (not `slots`: a Qt keyword)
        friend bool operator==(const Timeline&, const Timeline&) = default;
    };
    struct Progress {
        double fraction = 0;
        friend bool operator==(const Progress&, const Progress&) = default;
    };
    struct Matrix {
        std::int64_t total = 0;
        std::int64_t marked = 0;  // the dots that stand out, at the right end
        friend bool operator==(const Matrix&, const Matrix&) = default;
    };
    struct Standing {
        std::int64_t position = 0;  // 1-based
        std::int64_t of = 0;
        friend bool operator==(const Standing&, const Standing&) = default;
    };
    struct Unread {
        friend bool operator==(const Unread&, const Unread&) = default;
    };

    using Kind = std::variant<Level, Rate, Duplex, Composition, Range, Rings, Gauge, Timeline, Progress, Matrix,
                              Standing, Unread>;
    Kind kind = Unread{};

    friend bool operator==(const MetricInstrument&, const MetricInstrument&) = default;

    // Whether there is anything to show: a list that is not empty (level,
    // rate, composition, rings, timeline; up or down of a duplex); always
    // for range, gauge and progress; a matrix of at least one dot; a standing
    // among two or more at a place of 1 or more; never unread.
    bool hasReading() const;

    // The values scaled to 0...1 against the ceiling when it is above 0,
    // else against the largest value; all 0 when that scale is not above 0.
    static std::vector<double> normalized(const std::vector<double>& values, double ceiling);
};

}  // namespace vantry
