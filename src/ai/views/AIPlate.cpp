#include "ai/views/AIPlate.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QBoxLayout>
#include <QPainter>

namespace vantry {

AIPlate::AIPlate(Qt::Orientation orientation, std::optional<Color> fill, double radius, QMargins margins, int spacing,
                 QWidget* parent)
    : QWidget(parent), fill_(std::move(fill)), radius_(radius) {
    layout_ = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    layout_->setContentsMargins(margins);
    layout_->setSpacing(spacing);
    // A chip or tile is as tall as its content, never stretched by its row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void AIPlate::setFill(std::optional<Color> fill) {
    fill_ = std::move(fill);
    update();
}

void AIPlate::paintEvent(QPaintEvent*) {
    if (!fill_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(radius_, std::min(width(), height()) / 2.0);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), radius), qcolor(*fill_, KitEnvironment::of(this)));
}

}  // namespace vantry
