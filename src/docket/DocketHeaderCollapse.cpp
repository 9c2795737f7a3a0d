#include "docket/DocketHeaderCollapse.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {
double clampedUnit(double value) {
    if (!std::isfinite(value) && value > 0) return 1;
    if (std::isnan(value) || value < 0) return 0;
    return std::min(value, 1.0);
}
}  // namespace

DocketHeaderCollapse DocketHeaderCollapse::of(double travelled, bool asksAbout) {
    DocketHeaderCollapse collapse;
    collapse.quotient = travelled / (asksAbout ? 80.0 : 44.0);
    if (std::isnan(collapse.quotient)) collapse.quotient = 0;
    collapse.t = clampedUnit(collapse.quotient);
    collapse.askFraction = clampedUnit(travelled / 80.0);
    return collapse;
}

double DocketHeaderCollapse::greetingOpacity() const {
    return std::max(1 - 1.6 * t, 0.0);
}

double DocketHeaderCollapse::scrimOpacity(double travelled) {
    return clampedUnit(travelled / 12.0);
}

}  // namespace vantry
