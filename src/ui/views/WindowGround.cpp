/*
 * Paints in two layers, a resolved base colour and then a gradient, through a static function that
 * also serves callers with a painter and rectangle of their own.
 */
#include "ui/views/WindowGround.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitGradient.h"

#include <QPainter>

namespace vantry {

WindowGround::WindowGround(const Color& base, QWidget* parent) : SurfaceContainer(parent), base_(base) {}

void WindowGround::paint(QPainter& painter, const QRectF& rect, const Color& base, const ViewEnvironment& environment) {
    painter.fillRect(rect, qcolor(base, environment));
    // Comes second, since the base fill would otherwise cover it.
    painter.fillRect(rect, qgradient(tokens::windowGlow, rect, environment));
}

void WindowGround::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), base_, KitEnvironment::of(this));
}

}  // namespace vantry
