#pragma once

#include "model/WidgetSize.h"

#include <optional>

namespace vantry {

// The board's lattice for a width: 2 to 5 equal columns 16 apart, about 180
// points a column, and rows half a column high less the spacing, so a tile
// two rows high is square.
struct AppBentoLattice {
    static constexpr double kSpacing = 16;
    double lane = 0;   // the width used, never below 0
    int columns = 2;
    double unit = 0;   // one column's width
    double row = 0;    // one row's height

    static AppBentoLattice fitting(double width);
    // Column and row sizes for an offered width: a finite width narrower than
    // the lane narrows them (same columns); anything else keeps the lattice's.
    struct Sizes {
        double unit = 0;
        double row = 0;
    };
    Sizes sizes(std::optional<double> width) const;
    friend bool operator==(const AppBentoLattice&, const AppBentoLattice&) = default;
};

// Where one tile sits: its first column and row (from 0) and its span.
struct AppTilePlacement {
    int column = 0;
    int row = 0;
    BentoSpan span{1, 1};
    friend bool operator==(const AppTilePlacement&, const AppTilePlacement&) = default;
};

// The grid over the lattice, `rows` rows of packed tiles.
struct AppBentoGridLayout {
    AppBentoLattice lattice;
    int rows = 0;

    struct Size {
        double width = 0;
        double height = 0;
    };
    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    // The grid for an offered width: that width when finite and narrower than
    // the lane, else the lane; rows x row + 16 between rows high (0 rows: 0).
    Size sizeThatFits(std::optional<double> width) const;
    // A tile's frame within bounds `width` wide, from (x, y): spans held to
    // 1..columns wide.
    Frame place(const AppTilePlacement& placement, double x, double y, double width) const;
};

}  // namespace vantry
