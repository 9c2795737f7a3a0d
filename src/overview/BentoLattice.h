#pragma once

#include "model/WidgetSize.h"

#include <optional>
#include <utility>

namespace vantry {

// The board's grid for a lane width: 2 to 5 columns of square cells with
// 20-point gaps, about 260 points per column.
struct BentoLattice {
    static constexpr double kGap = 20;
    static constexpr double kPitch = 260;
    static constexpr double kMaxLane = 1300;

    double lane = 0;
    int columns = 2;
    double unit = 0;

    explicit BentoLattice(double width = 0);

    // The cell (column, row) under a point of the board, for `rows` rows; a
    // point in a gap belongs to the cell on its left or above; nothing off
    // the grid.
    std::optional<std::pair<int, int>> cell(double x, double y, int rows) const;

    // The unit in force for a width narrower than the lane (the column count kept).
    double unitFor(double width) const;
    // The board's height for `rows` rows at `unit`.
    static double height(int rows, double unit);

    friend bool operator==(const BentoLattice&, const BentoLattice&) = default;
};

// Where one card goes on the grid.
struct BentoPlacement {
    int column = 0;
    int row = 0;
    BentoSpan span;
    friend bool operator==(const BentoPlacement&, const BentoPlacement&) = default;
};

// The rectangle of a placed card, in points from the board's top-left
// corner; a span wider than the lattice is drawn at its full width.
struct BentoRect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const BentoRect&, const BentoRect&) = default;
};
BentoRect placedRect(const BentoLattice& lattice, const BentoPlacement& placement, double boundsWidth);

}  // namespace vantry
