#include "overview/views/WidgetText.h"

#include <QPainter>

namespace vantry {

WidgetText::WidgetText(const QString& text, const QFont& font, const WidgetInk& ink, Lines lines, bool dims,
                       QWidget* parent, bool uppercase)
    : WidgetPart(dims, parent), layout_(text, font, lines, uppercase), ink_(ink), lines_(lines), uppercase_(uppercase) {}

void WidgetText::setText(const QString& text) {
    if (text == layout_.text()) return;
    layout_ = WidgetTextLayout(text, layout_.font(), lines_, uppercase_);
    updateGeometry();
    update();
}

void WidgetText::setInk(const WidgetInk& ink) {
    if (ink == ink_) return;
    ink_ = ink;
    update();
}

void WidgetText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    painter.setPen(color(ink_));
    layout_.paint(painter, {0, 0}, width());
}

}  // namespace vantry
