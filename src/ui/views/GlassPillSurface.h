#pragma once

#include "ui/Color.h"
#include "ui/GlassLooks.h"
#include "ui/ViewEnvironment.h"

#include <QRectF>

class QPainter;

namespace vantry {

// The capsule behind a pill that can be selected (a segment of a segment
// bar): interactive glass, tinted when selected, where the system has glass
// and Reduce Transparency is off; otherwise a continuous capsule filled with
// the tint when selected and "surface-fill" when not, with no border. The
// card style does not matter. Glass cannot be drawn here.
struct GlassPillSurface {
    static GlassLooks::Look look(const ViewEnvironment& environment) {
        return GlassLooks::capsule(environment.reduceTransparency);
    }
    // The flat capsule's fill.
    static Rgba fill(bool selected, const Color& tint, const ViewEnvironment& environment);

    static void paint(QPainter& painter, const QRectF& rect, bool selected, const Color& tint,
                      const ViewEnvironment& environment);
};

}  // namespace vantry
