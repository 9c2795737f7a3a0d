#pragma once

#include "ui/Rgba.h"
#include "ui/ViewEnvironment.h"

#include <QColor>
#include <QMarginsF>
#include <QRectF>

class QPainter;

namespace vantry {

// The primary pill's capsule, drawn behind its content: a vertical gradient
// of the tint (darker end on top while pressed, a flat "surface-panel-2" when
// disabled), a light rim inside the edge, a label-coloured rim under
// Increase Contrast, a tinted glow and a small drop shadow, and a 1-pixel
// drop while pressed. The hold-to-confirm button and the key-cap buttons draw
// their capsules with it.
class PrimaryPillSurface {
public:
    struct Fill {
        Rgba top;
        Rgba bottom;
    };

    // The gradient's two ends for the inputs.
    static Fill fill(const Rgba& tint, bool enabled, bool pressed, const ViewEnvironment& environment);

    // Opacities of the parts that depend on the environment.
    static double lightRimOpacity(bool enabled, const ViewEnvironment& environment);
    static double contrastRimOpacity(const ViewEnvironment& environment);
    static double glowOpacity(bool enabled, bool pressed, const ViewEnvironment& environment);

    // Paints into `pill` (the capsule's rectangle, before the press offset).
    static void paint(QPainter& painter, const QRectF& pill, const QColor& tint, bool enabled, bool pressed,
                      const ViewEnvironment& environment);

    // The glow and the drop shadow alone (part of `paint`), for a pill that
    // draws its capsule clipped and its shadows outside its own bounds.
    static void paintShadows(QPainter& painter, const QRectF& pill, const QColor& tint, bool enabled, bool pressed,
                             const ViewEnvironment& environment);

    // Room the glow and shadow need around the capsule.
    static QMarginsF outset();
};

}  // namespace vantry
