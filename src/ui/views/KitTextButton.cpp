#include "ui/views/KitTextButton.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

KitTextButton::KitTextButton(const QString& caption, const FontSpec& font, QSize padding,
                             const VantryButtonStyle& style, std::function<void()> action, QWidget* parent)
    : VantryButton(style, parent), font_(font), padding_(padding), action_(std::move(action)) {
    AccessibleControl::installFactory();
    setText(caption);
    setWashUnderLabel(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

void KitTextButton::setCaption(const QString& caption) {
    setText(caption);
    updateGeometry();
    update();
}

QFont KitTextButton::captionFont() const {
    return KitText::fontFor(font_, KitEnvironment::of(this));
}

QSize KitTextButton::sizeHint() const {
    const QFontMetricsF metrics(captionFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 2 * padding_.width(),
            static_cast<int>(std::ceil(metrics.height())) + 2 * padding_.height()};
}

QStringList KitTextButton::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void KitTextButton::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) click();
}

void KitTextButton::paintPlate(QPainter&, const QRectF&, const ViewEnvironment&) {}

void KitTextButton::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    paintPlate(painter, rect, environment);
    painter.setFont(captionFont());
    painter.setPen(qcolor(captionColor(), environment));
    painter.drawText(rect.adjusted(padding_.width(), padding_.height(), -padding_.width(), -padding_.height()),
                     Qt::AlignCenter, text());
}

bool KitTextButton::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    return VantryButton::event(event);
}

}  // namespace vantry
