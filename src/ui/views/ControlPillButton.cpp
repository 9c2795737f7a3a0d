/*
 * Draws a capsule-shaped text button whose fill changes while it is pressed. event() watches the
 * button's down state and sends the fill's motion towards the matching opacity; each step of that
 * motion asks for a repaint, and paintEvent draws the value reached. The painting of the capsule
 * is a separate static function that takes the opacity, so it needs no button.
 */
#include "ui/views/ControlPillButton.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace vantry {

void ControlPillStyle::paint(QPainter& painter, const QRectF& capsule, double fillOpacity,
                             const ViewEnvironment& environment) {
    // The saved state keeps the render hint from leaking into what the caller draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::capsule(capsule),
                     toQColor(environment.color(tokens::inkPrimary.at(fillOpacity))));
    // The rim is drawn after the fill and on the inset path, so its full width of 1 stays inside
    // the capsule instead of being cut at the widget's edge.
    painter.strokePath(ContinuousShape::insetRoundedRect(capsule, std::min(capsule.width(), capsule.height()) / 2, 1),
                       QPen(toQColor(environment.color(tokens::inkPrimary.at(kRim))), 1));
    painter.restore();
}

ControlPillButton::ControlPillButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), fill_(new MotionScope(tokens::tapEase, ControlPillStyle::kFill, this)) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(fill_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    // An empty function is not connected, since calling one would throw.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

double ControlPillButton::fillOpacity() const {
    return fill_->value();
}

QFont ControlPillButton::titleFont() const {
    return KitText::fontFor({ControlPillStyle::kFontSize, FontWeight::regular}, KitEnvironment::of(this));
}

QSize ControlPillButton::sizeHint() const {
    // Rounded up below, so that a width of 61.2 asks for 62 and the title is not squeezed.
    const qreal width = QFontMetricsF(titleFont()).horizontalAdvance(text()) + 2 * ControlPillStyle::kPadding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(ControlPillStyle::kHeight)};
}

bool ControlPillButton::event(QEvent* event) {
    // The title's font comes from the environment, so a change there can alter the size hint, and
    // the layout has to ask for it again.
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    // A click may remove this button (a sheet closing at once).
    const QPointer<ControlPillButton> alive(this);
    const bool handled = QAbstractButton::event(event);
    // Comparing the state after every event covers mouse, keyboard and a drag off the button
    // alike, with no handler for each. The motion starts only when the state flips, not on each
    // event while the button is held.
    if (alive && isDown() != pressed_) {
        pressed_ = isDown();
        fill_->change(ControlPillStyle::fillOpacity(pressed_), KitEnvironment::of(this).reduceMotion);
    }
    return handled;
}

void ControlPillButton::paintEvent(QPaintEvent*) {
    // Read afresh on each paint, so colours and font match the current environment; the title goes
    // on last, over the fill.
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    const QRectF capsule(rect());
    ControlPillStyle::paint(painter, capsule, fillOpacity(), environment);
    painter.setFont(titleFont());
    painter.setPen(toQColor(environment.color(tokens::inkLabel)));
    painter.drawText(capsule, Qt::AlignCenter, text());
}

}  // namespace vantry
