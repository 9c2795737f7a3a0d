#include "ui/views/ToggleSwitch.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QAccessibleActionInterface>
#include <QPainter>

namespace vantry {

ToggleSwitch::ToggleSwitch(Binding<bool> isOn, QWidget* parent)
    : QAbstractButton(parent), isOn_(std::move(isOn)), tint_(tokens::brand2) {
    AccessibleControl::installFactory();
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::setShape(this, kHeight / 2.0);
    connect(this, &QAbstractButton::clicked, this, [this] {
        isOn_.write(!on_);
        refresh();
    });
    refresh();
}

void ToggleSwitch::refresh() {
    const bool now = isOn_.value();
    if (now == on_) return;
    on_ = now;
    QAccessible::State changed;
    changed.checked = true;
    announceState(this, changed);
    update();
}

QAccessible::State ToggleSwitch::accessibleState(QAccessible::State state) const {
    state.checkable = true;
    state.checked = on_;
    return state;
}

void ToggleSwitch::setTint(Color tint) {
    tint_ = std::move(tint);
    update();
}

QString ToggleSwitch::accessibleValue() const { return on_ ? tr("on") : tr("off"); }

QStringList ToggleSwitch::accessibleActionNames() const { return {QAccessibleActionInterface::toggleAction()}; }

void ToggleSwitch::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::toggleAction()) click();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A switch that cannot be pressed is seen not to be.
    if (!isEnabled()) painter.setOpacity(0.4);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(ContinuousShape::capsule(track),
                     qcolor(on_ ? tint_ : Color(tokens::inkLabel.at(0.18)), environment));
    const qreal knob = track.height() - 4;
    const qreal x = on_ ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

}  // namespace vantry
