#pragma once

#include "overview/views/BentoInk.h"
#include "ui/AnimationSpec.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/MotionScope.h"

#include <QPainter>
#include <QWidget>

#include <optional>

namespace vantry::bento {

// The tray's area: its outline lights while a carried card hovers over it
// (with `spring`, at once when there is none).
class TrayArea : public QWidget {
public:
    explicit TrayArea(QWidget* parent) : QWidget(parent), lit_(new MotionScope(std::nullopt, 0, this)) {
        connect(lit_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    }
    void setLit(bool lit, std::optional<AnimationSpec> spring) {
        lit_->changeWith(lit ? 1 : 0, spring);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double amount = std::clamp(lit_->value(), 0.0, 1.0);
        if (amount <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        const QPainterPath shape = ContinuousShape::roundedRect(box, 16);
        painter.fillPath(shape, token(this, tokens::violet.at(0.1 * amount)));
        QPen pen(token(this, tokens::violet.at(0.35 * amount)), 1.5, Qt::CustomDashLine);
        pen.setDashPattern({6 / 1.5, 5 / 1.5});
        painter.setPen(pen);
        painter.drawPath(shape);
    }

private:
    MotionScope* lit_;
};

}  // namespace vantry::bento
