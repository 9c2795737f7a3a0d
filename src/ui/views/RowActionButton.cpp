/*
 * Draws a symbol button whose ink changes under the pointer. Hover events reach setHovering, which
 * sends a MotionScope toward 1 or 0; its value changes schedule repaints, and paintEvent mixes the
 * two inks by the current value. Presses by pointer, key or assistive technology end in the
 * clicked signal, which runs the action.
 */
#include "ui/views/RowActionButton.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"

#include <QEvent>
#include <QPainter>

namespace vantry {

RowActionButton::RowActionButton(std::string symbol, const QString& help, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent),
      symbol_(std::move(symbol)),
      action_(std::move(action)),
      hover_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    // Without this attribute Qt sends no HoverEnter or HoverLeave, on which event() relies.
    setAttribute(Qt::WA_Hover);
    setFixedSize(kSide, kSide);
    setToolTip(help);
    connect(hover_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

double RowActionButton::hoverAmount() const {
    return hover_->value();
}

QStringList RowActionButton::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void RowActionButton::doAccessibleAction(const QString& action) {
    // Takes the same path as a pointer press, and does nothing while the button is disabled.
    if (action == QAccessibleActionInterface::pressAction()) click();
}

void RowActionButton::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    // Reduce Motion is read at each change, so a new setting applies from the next hover.
    hover_->change(hovering ? 1 : 0, KitEnvironment::of(this).reduceMotion);
}

bool RowActionButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter: setHovering(true); break;
        case QEvent::HoverLeave: setHovering(false); break;
        default: break;
    }
    return QAbstractButton::event(event);
}

void RowActionButton::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF glyph = QRectF(0, 0, kGlyph, kGlyph).translated(QRectF(rect()).center() - QPointF(kGlyph, kGlyph) / 2);
    // The two inks crossfade while the hover eases.
    const double hovered = hoverAmount();
    // At 0.25 the muted ink is drawn at 0.75 and the brand ink over it at 0.25; at 0 or 1 just one
    // is drawn.
    if (hovered < 1) {
        painter.setOpacity(1 - hovered);
        SymbolImage::paint(painter, glyph, symbol_, toQColor(environment.color(tokens::inkMuted)));
    }
    if (hovered > 0) {
        painter.setOpacity(hovered);
        SymbolImage::paint(painter, glyph, symbol_, toQColor(environment.color(tokens::brand2)));
    }
}

}  // namespace vantry
