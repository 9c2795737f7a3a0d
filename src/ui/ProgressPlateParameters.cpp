/*
 * Fills the four moving shader inputs and leaves the palette and constants at their defaults.
 */
#include "ui/ProgressPlateParameters.h"

#include <algorithm>
#include <cmath>

namespace vantry {

ProgressPlateParameters ProgressPlateParameters::make(double fraction, double activity, double warp) {
    ProgressPlateParameters p;
    p.time = warp;
    p.warp = warp;
    // An infinite fraction gives 0, not 100.
    p.progress = std::isfinite(fraction) && fraction > 0 ? std::min(fraction, 1.0) * 100 : 0;
    p.alive = std::isfinite(activity) ? std::clamp(activity, 0.0, 1.0) : 0;
    return p;
}

}  // namespace vantry
