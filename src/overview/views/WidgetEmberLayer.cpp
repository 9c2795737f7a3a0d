/*
 * Fills a card's shape with one or two radial gradients, placed and sized in proportion to the
 * card's rectangle. The ground picks the recipe, the tone gives the opacities, and the accent is
 * resolved for the ground, tone and scheme passed in.
 */
#include "overview/views/WidgetEmberLayer.h"

#include "overview/WidgetCardLook.h"
#include "ui/views/KitColor.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace vantry {

namespace {

// One radial glow: centred at a unit point of the card, reaching the larger
// of two fractions of its width and height.
void glow(QPainter& painter, const QPainterPath& shape, const QRectF& rect, QPointF unit, double widthShare,
          double heightShare, const QColor& color, double centre, double middle, double middleAt, double endAt) {
    // The larger reach wins. On a 300 by 200 card the paper glow gets max(216, 104) = 216, centred
    // at (54, 192).
    const double radius = std::max(widthShare * rect.width(), heightShare * rect.height());
    if (radius <= 0) return;
    QRadialGradient gradient(rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height(), radius);
    // Scales the colour's own alpha and keeps its hue, so the fade ends in a transparent version
    // of the same colour.
    auto at = [&color](double opacity) {
        QColor c = color;
        c.setAlphaF(static_cast<float>(color.alphaF() * opacity));
        return c;
    };
    gradient.setColorAt(0, at(centre));
    gradient.setColorAt(middleAt, at(middle));
    gradient.setColorAt(endAt, at(0));
    // Holds the gradient transparent from endAt outwards, including the part of the shape beyond
    // the radius.
    gradient.setColorAt(1, at(0));
    painter.fillPath(shape, gradient);
}

}  // namespace

void WidgetEmberLayer::paint(QPainter& painter, const QPainterPath& shape, const QRectF& rect, WidgetGround ground,
                             WidgetTone tone, ColorScheme scheme) {
    const WidgetCardLook look{ground, tone, WidgetState::resting, {}};
    const EmberOpacities glowAt = emberOpacities(tone);
    const QColor toned = toQColor(WidgetInk::accent().resolve(look, scheme));
    if (ground == WidgetGround::paper) {
        glow(painter, shape, rect, {0.18, 0.96}, 0.72, 0.52, toned, glowAt.a, glowAt.b, 0.46, 0.78);
    } else {
        // The white wash goes first, so that the toned one lies over it.
        glow(painter, shape, rect, {0.26, 0.98}, 0.96, 0.62, Qt::white, glowAt.c, glowAt.d, 0.46, 0.76);
        glow(painter, shape, rect, {0.17, 0.88}, 0.64, 0.48, toned, glowAt.e, glowAt.f, 0.44, 0.78);
    }
}

}  // namespace vantry
