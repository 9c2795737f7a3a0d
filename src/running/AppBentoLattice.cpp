#include "running/AppBentoLattice.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

AppBentoLattice::Sizes sizesFor(double lane, int columns) {
    const double unit = std::max(0.0, (lane - AppBentoLattice::kSpacing * (columns - 1)) / columns);
    return {unit, std::max(0.0, (unit - AppBentoLattice::kSpacing) / 2)};
}

}  // namespace

AppBentoLattice AppBentoLattice::fitting(double width) {
    AppBentoLattice lattice;
    lattice.lane = width > 0 ? width : 0;
    double columns = std::round((lattice.lane + kSpacing) / 180);
    if (!std::isfinite(columns)) columns = 0;
    lattice.columns = static_cast<int>(std::clamp(columns, 2.0, 5.0));
    const Sizes sizes = sizesFor(lattice.lane, lattice.columns);
    lattice.unit = sizes.unit;
    lattice.row = sizes.row;
    return lattice;
}

AppBentoLattice::Sizes AppBentoLattice::sizes(std::optional<double> width) const {
    if (width && std::isfinite(*width) && *width < lane) return sizesFor(std::max(0.0, *width), columns);
    return {unit, row};
}

AppBentoGridLayout::Size AppBentoGridLayout::sizeThatFits(std::optional<double> width) const {
    const auto sizes = lattice.sizes(width);
    Size size;
    size.width = width && std::isfinite(*width) && *width < lattice.lane ? std::max(0.0, *width) : lattice.lane;
    size.height = rows < 1 ? 0 : sizes.row * rows + AppBentoLattice::kSpacing * (rows - 1);
    return size;
}

AppBentoGridLayout::Frame AppBentoGridLayout::place(const AppTilePlacement& placement, double x, double y,
                                                    double width) const {
    const auto sizes = lattice.sizes(width);
    const int spanColumns = lattice.columns < 1 ? 1 : std::max(1, std::min(placement.span.columns, lattice.columns));
    const int spanRows = placement.span.rows;
    Frame frame;
    frame.x = x + (sizes.unit + AppBentoLattice::kSpacing) * placement.column;
    frame.y = y + (sizes.row + AppBentoLattice::kSpacing) * placement.row;
    frame.width = sizes.unit * spanColumns + AppBentoLattice::kSpacing * (spanColumns - 1);
    frame.height = sizes.row * spanRows + AppBentoLattice::kSpacing * (spanRows - 1);
    return frame;
}

}  // namespace vantry
