#pragma once

#include "devices/DeviceRing.h"
#include "overview/DayHour.h"
#include "ui/AreaSeries.h"
#include "ui/Color.h"
#include "ui/SegmentedBarPart.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// The straight trend an area chart may carry: where it begins and ends.
struct TrendLine {
    double start = 0;
    double end = 0;
    friend bool operator==(const TrendLine&, const TrendLine&) = default;
};

// The small chart of a metric tile: a composition by one ratio, a segmented
// bar, an area chart (with an optional level line and trend), a month of
// coloured day cells, a day of hours, a row of level rings, a row of icons
// by path (with an optional trailing text), or nothing. Equal when the same
// kind with equal payloads. Numbers that are not finite are kept as 0, so a
// chart always equals itself.
class TileChart {
public:
    struct Composition {
        double ratio = 0;
        friend bool operator==(const Composition&, const Composition&) = default;
    };
    struct Segments {
        std::vector<SegmentedBarPart> parts;
        friend bool operator==(const Segments&, const Segments&) = default;
    };
    struct Area {
        std::vector<AreaSeries> series;
        std::optional<double> baseline;
        std::optional<TrendLine> trend;
        friend bool operator==(const Area&, const Area&) = default;
    };
    struct Month {
        std::vector<Color> cells;
        friend bool operator==(const Month&, const Month&) = default;
    };
    struct Day {
        std::vector<DayHour> hours;
        friend bool operator==(const Day&, const Day&) = default;
    };
    struct Rings {
        std::vector<DeviceRing> rings;
        friend bool operator==(const Rings&, const Rings&) = default;
    };
    struct Icons {
        std::vector<std::string> paths;
        std::optional<std::string> trailing;
        friend bool operator==(const Icons&, const Icons&) = default;
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };

    using Kind = std::variant<Composition, Segments, Area, Month, Day, Rings, Icons, None>;

    TileChart() : kind_(None{}) {}
    template <class T>
        requires std::is_constructible_v<Kind, T&&>
    TileChart(T&& kind) : kind_(normalised(Kind(std::forward<T>(kind)))) {}

    const Kind& kind() const { return kind_; }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&kind_);
    }

    friend bool operator==(const TileChart&, const TileChart&) = default;

private:
    static Kind normalised(Kind kind);

    Kind kind_;
};

}  // namespace vantry
