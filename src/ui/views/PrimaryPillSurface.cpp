/*
 * Turns a tint plus enabled and pressed flags into painted layers, from back to front: glow and
 * drop shadow, gradient capsule, then the rims. The main paint call asks the small functions
 * beside it for colours and opacities, and a widget may call the shadow step alone to draw outside
 * its own bounds. No state is kept between calls, so a caller repaints when an input changes.
 */
#include "ui/views/PrimaryPillSurface.h"

#include "ui/ColorMath.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/ShadowPainter.h"

#include <QLinearGradient>
#include <QPainter>

namespace vantry {

PrimaryPillSurface::Fill PrimaryPillSurface::fill(const Rgba& tint, bool enabled, bool pressed,
                                                  const ViewEnvironment& environment) {
    // Tint and press play no part here: two equal ends make the gradient flat.
    if (!enabled) {
        const Rgba flat = environment.color(tokens::surfacePanel2);
        return {flat, flat};
    }
    const Rgba lighter = shiftedHSB(tint, -0.065, 0.018);
    const Rgba darker = shiftedHSB(tint, 0.038, -0.026);
    return pressed ? Fill{darker, lighter} : Fill{lighter, darker};
}

double PrimaryPillSurface::lightRimOpacity(bool enabled, const ViewEnvironment& environment) {
    return enabled && !environment.increaseContrast ? 1.0 : 0.0;
}

double PrimaryPillSurface::contrastRimOpacity(const ViewEnvironment& environment) {
    return environment.increaseContrast ? 0.5 : 0.0;
}

double PrimaryPillSurface::glowOpacity(bool enabled, bool pressed, const ViewEnvironment& environment) {
    if (!enabled || environment.increaseContrast || environment.reduceTransparency) return 0;
    return pressed ? 0.18 : 0.35;
}

QMarginsF PrimaryPillSurface::outset() {
    return {16, 12, 16, 18};
}

void PrimaryPillSurface::paintShadows(QPainter& painter, const QRectF& pill, const QColor& tint, bool enabled,
                                      bool pressed, const ViewEnvironment& environment) {
    // Applies the press offset itself, so callers pass the rectangle at rest.
    const QRectF shape = pill.translated(0, enabled && pressed ? 1 : 0);
    QColor glow = tint;
    // The tint's own alpha scales the glow: an enabled pill at rest with a tint alpha of 0.5 glows
    // at 0.35 × 0.5 = 0.175.
    glow.setAlphaF(static_cast<float>(glowOpacity(enabled, pressed, environment) * tint.alphaF()));
    const QColor drop = QColor::fromRgbF(0, 0, 0, enabled ? 0.12f : 0.0f);
    ShadowPainter::paint(painter, shape, std::min(shape.width(), shape.height()) / 2,
                         {Shadow{glow, 10, {0, 5}}, Shadow{drop, 1.5, {0, 1}}});
}

void PrimaryPillSurface::paint(QPainter& painter, const QRectF& pill, const QColor& tint, bool enabled, bool pressed,
                               const ViewEnvironment& environment) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = pill.translated(0, enabled && pressed ? 1 : 0);
    const qreal radius = std::min(shape.width(), shape.height()) / 2;

    // Runs first so that the capsule covers the inner part of the shadows. It gets `pill`, not
    // `shape`: a rectangle already shifted would drop by 2 while pressed.
    paintShadows(painter, pill, tint, enabled, pressed, environment);

    const Fill ends = fill(toRgba(tint), enabled, pressed, environment);
    QLinearGradient gradient(shape.topLeft(), shape.bottomLeft());
    gradient.setColorAt(0, toQColor(ends.top));
    gradient.setColorAt(1, toQColor(ends.bottom));
    painter.fillPath(ContinuousShape::capsule(shape), gradient);

    const QPainterPath rim = ContinuousShape::insetRoundedRect(shape, radius, 1);
    if (const double opacity = lightRimOpacity(enabled, environment); opacity > 0) {
        QLinearGradient light(shape.topLeft(), shape.bottomLeft());
        light.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.45f));
        light.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.12f));
        light.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.05f));
        // Undone by the division below, so the contrast rim starts from the caller's opacity; the
        // test for more than 0 also keeps that division from dividing by zero.
        painter.setOpacity(painter.opacity() * opacity);
        painter.strokePath(rim, QPen(QBrush(light), 1));
        painter.setOpacity(painter.opacity() / opacity);
    }
    // Independent of `enabled`, so a disabled pill keeps this rim under increased contrast.
    if (const double opacity = contrastRimOpacity(environment); opacity > 0) {
        painter.strokePath(rim, QPen(toQColor(environment.color(tokens::inkLabel.at(opacity))), 1));
    }
    painter.restore();
}

}  // namespace vantry
