#include "overview/BentoLattice.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

double unitOf(double lane, int columns) {
    const double unit = (lane - BentoLattice::kGap * (columns - 1)) / columns;
    return unit < 0 || !std::isfinite(unit) ? 0 : unit;
}

}  // namespace

BentoLattice::BentoLattice(double width) {
    lane = std::isfinite(width) && width > 0 ? width : 0;
    const double raw = std::round((lane + kGap) / kPitch);
    columns = std::clamp(std::isfinite(raw) ? static_cast<int>(raw) : 0, 2, 5);
    unit = unitOf(lane, columns);
}

double BentoLattice::unitFor(double width) const {
    if (!std::isfinite(width)) return unit;
    const double clamped = std::max(width, 0.0);
    return clamped < lane ? unitOf(clamped, columns) : unit;
}

double BentoLattice::height(int rows, double unit) {
    if (rows < 1) return 0;
    return rows * unit + (rows - 1) * kGap;
}

std::optional<std::pair<int, int>> BentoLattice::cell(double x, double y, int rows) const {
    if (columns < 1 || rows < 1 || unit <= 0 || x < 0 || y < 0) return std::nullopt;
    const double pitch = unit + kGap;
    if (x > pitch * columns - kGap || y > pitch * rows - kGap) return std::nullopt;
    const int column = std::min(static_cast<int>(x / pitch), columns - 1);
    const int row = std::min(static_cast<int>(y / pitch), rows - 1);
    return std::pair{column, row};
}

BentoRect placedRect(const BentoLattice& lattice, const BentoPlacement& placement, double boundsWidth) {
    const double unit = lattice.unitFor(boundsWidth);
    const double pitch = unit + BentoLattice::kGap;
    const int w = std::clamp(placement.span.columns, 1, std::max(lattice.columns, 1));
    const int h = placement.span.rows;
    return {pitch * placement.column, pitch * placement.row, unit * w + BentoLattice::kGap * (w - 1),
            unit * h + BentoLattice::kGap * (h - 1)};
}

}  // namespace vantry
