/*
 * Stacks rows in a vertical layout and paints the plate behind them in three layers: fill,
 * hairline rim, then a light on the same rim. The painting does not consult `look`, which only
 * answers which style would apply.
 */
#include "ui/views/GroupCard.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

GroupCard::GroupCard(bool lazyRows, QWidget* parent)
    : QWidget(parent), lazyRows_(lazyRows), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(16, 0, 16, 0);
    layout_->setSpacing(0);
}

void GroupCard::addRow(QWidget* row) {
    layout_->addWidget(row);
}

GroupCard::Look GroupCard::look(CardStyle style, bool reduceTransparency, int osMajor) {
    // All three conditions must hold: the liquid style on 26 gives glass, but on 25, or with
    // Reduce Transparency on, it gives flat.
    return style == CardStyle::liquid && !reduceTransparency && osMajor >= 26 ? Look::glass : Look::flat;
}

void GroupCard::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(ContinuousShape::roundedRect(frame, kCornerRadius),
                     toQColor(environment.color(tokens::surfacePanel)));
    const QPainterPath rim = ContinuousShape::insetRoundedRect(frame, kCornerRadius, 1);
    painter.strokePath(rim, QPen(toQColor(environment.color(tokens::hairline)), 1));
    // The gradient runs straight down from the top edge to the middle. On a card 200 high the
    // light fades from 6 % white at 0 to clear at 100, and the lower half of the rim stays plain.
    QLinearGradient light(frame.topLeft(), QPointF(frame.left(), frame.center().y()));
    light.setColorAt(0, toQColor(environment.color(tokens::white.at(0.06))));
    light.setColorAt(1, toQColor(environment.color(tokens::clear)));
    painter.strokePath(rim, QPen(QBrush(light), 1));
}

}  // namespace vantry
