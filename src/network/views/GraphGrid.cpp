#include "network/views/GraphGrid.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

namespace vantry {

GraphGrid::GraphGrid(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

std::array<double, 3> GraphGrid::ruleYs() const {
    const double h = height();
    return {h * 0.25, h * 0.5, h * 0.75};
}

void GraphGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ViewEnvironment environment = KitEnvironment::of(this);
    painter.setPen(QPen(toQColor(environment.color(tokens::inkMuted.at(0.12))), 1));
    for (double y : ruleYs()) painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

}  // namespace vantry
