#pragma once

#include "ui/GlassLooks.h"
#include "ui/ViewEnvironment.h"

#include <QRectF>

class QPainter;

namespace vantry {

// The capsule behind a bar of controls (the segment bars): plain glass
// where the system has it and Reduce Transparency is off; otherwise a
// continuous capsule of "surface-panel-2" with a "hairline" rim inside its
// edge, 0.5 pixel wide, 1 under Increase Contrast. Glass cannot be drawn
// here.
struct GlassBarSurface {
    static GlassLooks::Look look(const ViewEnvironment& environment) {
        return GlassLooks::capsule(environment.reduceTransparency);
    }
    static double rimWidth(const ViewEnvironment& environment) { return environment.increaseContrast ? 1.0 : 0.5; }

    static void paint(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment);
};

}  // namespace vantry
