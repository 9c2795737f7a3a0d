#include "overview/BentoLattice.h"

#include <algorithm>
#include <cmath>

namespace vantry {

BentoLattice BentoLattice::of(double width) {
    BentoLattice lattice;
    lattice.lane = std::isnan(width) ? 0 : std::max(width, 0.0);
    const double share = (lattice.lane + kGutter) / kColumnPitch;
    const double rounded = std::isfinite(share) ? std::round(share) : 0;
    lattice.columns = static_cast<int>(std::clamp(rounded, 2.0, 5.0));
    lattice.unit = std::max((lattice.lane - kGutter * (lattice.columns - 1)) / lattice.columns, 0.0);
    if (!std::isfinite(lattice.unit)) lattice.unit = 0;
    return lattice;
}

}  // namespace vantry
