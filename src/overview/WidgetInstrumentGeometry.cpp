#include "overview/WidgetInstrumentGeometry.h"

#include <algorithm>
#include <cmath>

namespace vantry {

double clampedFraction(double fraction) {
    if (std::isnan(fraction) || fraction <= 0) return 0;
    return fraction > 1 ? 1 : fraction;
}

namespace WidgetInstrumentGeometry {

double dialFill(double fraction) {
    return kDialSweep * clampedFraction(fraction);
}

double arcDiameter(double edge, double lineWidth) {
    return std::max(edge - lineWidth - 2, 0.0);
}

double gaugeFillWidth(double width, double fraction) {
    return std::max((width - 10) * clampedFraction(fraction), 30.0);
}

double railFillWidth(double width, double fraction) {
    return std::max(width, 0.0) * clampedFraction(fraction);
}

double railKnobLeft(double width, double fraction) {
    return std::max(railFillWidth(width, fraction) - kRailKnob / 2, 0.0);
}

double levelPosition(double width, double fraction) {
    return std::max(width, 0.0) * clampedFraction(fraction);
}

}  // namespace WidgetInstrumentGeometry

}  // namespace vantry
