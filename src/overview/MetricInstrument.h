#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vantry {

// One slot of a timeline instrument: the measured state held, did not hold,
// or the slot is still to come.
enum class MetricSlot { on, off, ahead };

// The numbers of one small reading drawing (numbers only: the renderer
// chooses hue and height). Every fraction is meant to lie in 0…1 and is
// clamped where it is drawn. The battery rings of the power sources are not
// here yet: they come with the power-source vocabulary they draw.
struct MetricInstrument {
    struct Level {
        std::vector<double> points;
        double ceiling = 0;
        std::optional<double> usual;
        std::optional<double> event;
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
        std::int64_t steps = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };
    struct Gauge {
        double fraction = 0;
        std::int64_t ticks = 0;
        friend bool operator==(const Gauge&, const Gauge&) = default;
    };
    struct Timeline {
        std::vector<MetricSlot> cells;
        friend bool operator==(const Timeline&, const Timeline&) = default;
    };
    struct Progress {
        double fraction = 0;
        friend bool operator==(const Progress&, const Progress&) = default;
    };
    struct Matrix {
        std::int64_t total = 0;
        std::int64_t marked = 0;
        friend bool operator==(const Matrix&, const Matrix&) = default;
    };
    struct Standing {
        std::int64_t position = 0;
        std::int64_t of = 0;
        friend bool operator==(const Standing&, const Standing&) = default;
    };
    struct Unread {
        friend bool operator==(const Unread&, const Unread&) = default;
    };

    using Value = std::variant<Level, Rate, Duplex, Composition, Range, Gauge, Timeline, Progress, Matrix, Standing,
                               Unread>;
    Value value = Unread{};

    // Whether there is anything to show: a list that is not empty (level,
    // rate, composition, timeline; either list of a duplex); always for
    // range, gauge and progress; a matrix of at least one; a standing among
    // at least two at a place of at least 1; never unread.
    bool hasReading() const;

    // The drawing's height when the one who shows it gives none.
    double defaultHeight() const;

    // The values over `ceiling` when it is above 0, else over the largest
    // value; each clamped to 0…1. All zeros when that scale is not above 0.
    static std::vector<double> normalized(const std::vector<double>& values, double ceiling);

    friend bool operator==(const MetricInstrument&, const MetricInstrument&) = default;
};

}  // namespace vantry
