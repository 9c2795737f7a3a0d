/*
 * Paints the mark as filled outlines in one colour and blends that colour when it changes together
 * with the expression. setLook stores both ends of the blend and restarts blend_, whose value
 * changes trigger repaints; paintEvent then takes the mix of that moment from drawnColor. The
 * expression is not blended, so the next paint already uses the new outlines.
 */
#include "ui/views/VantryMark.h"

#include "ui/AnimatedMotion.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MarkParts.h"
#include "ui/views/MotionScope.h"

#include <QPainter>

namespace vantry {

namespace {

// Mixes each channel linearly, alpha included: a red of 0.2 going to 0.6 gives 0.3 at progress
// 0.25.
QColor mixed(const QColor& from, const QColor& to, double progress) {
    auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

}  // namespace

VantryMark::VantryMark(const Color& color, VantryExpression expression, QWidget* parent)
    : QWidget(parent),
      color_(color),
      fromColor_(color),
      expression_(expression),
      blend_(new MotionScope(AnimatedMotion::spring(MotionKind::standard), 1, this)) {
    hideFromAccessibility(this);
    connect(blend_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

void VantryMark::setLook(const Color& color, VantryExpression expression) {
    const bool expressionChanged = expression != expression_;
    if (color == color_ && !expressionChanged) return;
    if (color != color_) {
        // The colour moves only with a change of expression in the same update.
        fromColor_ = expressionChanged ? Color(toRgba(drawnColor())) : color;
        // Overwritten only after drawnColor() was read above, as that mixes towards color_; a
        // change in mid-move therefore starts from the colour on screen.
        color_ = color;
        blend_->changeWith(0, std::nullopt);
        if (expressionChanged) {
            blend_->change(1, KitEnvironment::of(this).reduceMotion);
        } else {
            // Both ends hold the same colour here, so the jump to 1 only ends a move that was
            // still running.
            blend_->changeWith(1, std::nullopt);
        }
    }
    expression_ = expression;
    update();
}

QColor VantryMark::drawnColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    return mixed(qcolor(fromColor_, environment), qcolor(color_, environment), blend_->value());
}

bool VantryMark::isAnimating() const { return blend_->isAnimating(); }

void VantryMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(drawnColor());
    painter.setTransform(markTransform(size()));
    for (const MarkPart& part : markParts(expression_)) {
        // Copied because the part is const and the fill rule differs from part to part.
        QPainterPath path = part.path;
        path.setFillRule(part.eoFill ? Qt::OddEvenFill : Qt::WindingFill);
        painter.drawPath(path);
    }
}

}  // namespace vantry
