#include "ui/views/FadedEdges.h"
#include "ui/views/GraphicsEffects.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QWidget>

#include <algorithm>

namespace vantry {

FadedEdges::FadedEdges(QWidget* target, double length, Qt::Orientation axis)
    : QObject(target), target_(target), length_(length), axis_(axis) {
    GraphicsEffects::attach(target_, new QGraphicsOpacityEffect(target_));
    target_->installEventFilter(this);
    refresh();
}

double FadedEdges::fraction(double length, double extent) {
    return std::min(length / std::max(extent, 1.0), 0.33);
}

bool FadedEdges::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize) refresh();
    return false;
}

void FadedEdges::refresh() {
    auto* effect = GraphicsEffects::owned<QGraphicsOpacityEffect>(target_);
    if (!effect) return;
    const bool vertical = axis_ == Qt::Vertical;
    const double extent = vertical ? target_->height() : target_->width();
    const double f = fraction(length_, extent);
    if (!GraphicsEffects::setEnabled(target_, f > 0)) return;
    if (f <= 0) return;
    QLinearGradient mask(QPointF(0, 0), vertical ? QPointF(0, target_->height()) : QPointF(target_->width(), 0));
    mask.setColorAt(0, Qt::transparent);
    mask.setColorAt(f, Qt::black);
    mask.setColorAt(1 - f, Qt::black);
    mask.setColorAt(1, Qt::transparent);
    effect->setOpacity(1);
    effect->setOpacityMask(QBrush(mask));
}

}  // namespace vantry
