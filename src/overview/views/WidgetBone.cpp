#include "overview/views/WidgetBone.h"

#include "ui/views/ContinuousShape.h"

#include "overview/views/WidgetShapes.h"

#include <QPainter>

namespace vantry {

WidgetBone::WidgetBone(std::optional<double> width, double height, double cornerRadius, QWidget* parent)
    : WidgetPart(true, parent), measure_{width, height, cornerRadius} {}

double WidgetBone::fillOpacity() const {
    return environment().reduceTransparency ? 0.16 : look().veilOpacity();
}

void WidgetBone::paint(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& fill) {
    if (rect.isEmpty()) return;
    WidgetShapes::fillRounded(painter, rect, cornerRadius, fill);
}

void WidgetBone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    paint(painter, QRectF(rect()), measure_.cornerRadius, color(WidgetInk::ink(fillOpacity())));
}

}  // namespace vantry
