/*
 * Fills its whole rectangle, held at a height of 1, with a colour resolved at paint time, so a
 * changed environment needs only a repaint.
 */
#include "ui/views/Hairline.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

namespace vantry {

Hairline::Hairline(const Color& color, QWidget* parent) : QWidget(parent), color_(color) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::setColor(const Color& color) {
    color_ = color;
    update();
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(color_, KitEnvironment::of(this)));
}

}  // namespace vantry
