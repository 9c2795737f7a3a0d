#include "ui/views/LinkButton.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"

#include <QAccessibleActionInterface>
#include <QFontMetrics>
#include <QPainter>

namespace vantry {

LinkButton::LinkButton(const QString& text, double size, FontWeight weight, QWidget* parent)
    : QAbstractButton(parent), font_{size, weight} {
    AccessibleControl::installFactory();
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(kitFont(font_));
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

QStringList LinkButton::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void LinkButton::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) click();
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(textOpacity());
    painter.setFont(kitFont(font_));
    // A link that cannot be followed is drawn as text, not as a link.
    painter.setPen(toQColor(KitEnvironment::of(this).color(isEnabled() ? tokens::accentText : tokens::inkMuted)));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace vantry
