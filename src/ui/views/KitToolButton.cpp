#include "ui/views/KitToolButton.h"

#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/FocusRing.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/VantryButtonStyle.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vantry {

KitToolButton::KitToolButton(QWidget* parent) : QToolButton(parent) {
    AccessibleControl::installFactory();
    setAttribute(Qt::WA_Hover);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FocusRing::setShape(this, kPlateRadius);
    connect(this, &QAbstractButton::toggled, this, [this] {
        QAccessible::State changed;
        changed.checked = true;
        announceState(this, changed);
    });
}

bool KitToolButton::showsChevron() const { return menu() && popupMode() == QToolButton::InstantPopup; }

QFont KitToolButton::labelFont() const { return kitFont(TextStyle::callout, FontWeight::medium, KitEnvironment::of(this)); }

KitToolButton::Parts KitToolButton::partsFrom(double x) const {
    const bool drawsIcon = !icon().isNull() && toolButtonStyle() != Qt::ToolButtonTextOnly;
    // Left icon-only (QToolButton's own default) with no icon, the button
    // still says its text rather than showing a bare plate or chevron.
    const bool drawsText = !text().isEmpty() && (toolButtonStyle() != Qt::ToolButtonIconOnly || !drawsIcon);
    const QFontMetricsF metrics(labelFont());
    const double middle = height() / 2.0;
    Parts parts;
    bool first = true;
    if (drawsIcon) {
        const QSizeF side(iconSize());
        parts.icon = QRectF(x, middle - side.height() / 2, side.width(), side.height());
        x += side.width();
        first = false;
    }
    if (drawsText) {
        if (!first) x += kGap;
        const double textWidth = std::ceil(metrics.horizontalAdvance(text()));
        parts.text = QRectF(x, middle - metrics.height() / 2, textWidth, metrics.height());
        x += textWidth;
        first = false;
    }
    if (showsChevron()) {
        if (!first) x += kGap - 2;
        parts.chevron = QRectF(x, middle - kChevron / 2.0, kChevron, kChevron);
    }
    return parts;
}

double KitToolButton::contentWidth() const {
    const Parts drawn = partsFrom(0);
    double right = 0;
    for (const QRectF& part : {drawn.icon, drawn.text, drawn.chevron}) {
        if (!part.isEmpty()) right = std::max(right, part.right());
    }
    return right;
}

KitToolButton::Parts KitToolButton::parts() const {
    // The content stands centred: its padding at its own size, and whole in
    // a button given more room, or less (a fixed 16 px "+").
    const double centred = std::max(0.0, (width() - contentWidth()) / 2.0);
    return partsFrom(leading_ ? std::min<double>(kPadding, centred) : centred);
}

void KitToolButton::setContentLeading(bool leading) {
    leading_ = leading;
    update();
}

QSize KitToolButton::sizeHint() const {
    ensurePolished();
    const Parts drawn = partsFrom(0);
    double tallest = 16;
    for (const QRectF& part : {drawn.icon, drawn.text}) {
        if (!part.isEmpty()) tallest = std::max(tallest, part.height());
    }
    const int height = static_cast<int>(std::ceil(tallest + 2 * 5));
    const int width = static_cast<int>(std::ceil(contentWidth() + 2 * kPadding));
    return {std::max(width, height), height};
}

QAccessible::Role KitToolButton::accessibleRole() const {
    if (menu()) return QAccessible::ButtonMenu;
    return isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QString KitToolButton::accessibleLabel() const { return text().isEmpty() ? toolTip() : text(); }

QStringList KitToolButton::accessibleActionNames() const {
    if (menu()) return {QAccessibleActionInterface::showMenuAction()};
    return {isCheckable() ? QAccessibleActionInterface::toggleAction() : QAccessibleActionInterface::pressAction()};
}

void KitToolButton::doAccessibleAction(const QString& action) {
    if (!isEnabled()) return;
    if (action == QAccessibleActionInterface::showMenuAction() && menu()) {
        showMenu();
    } else if (action == QAccessibleActionInterface::pressAction() || action == QAccessibleActionInterface::toggleAction()) {
        click();
    }
}

QAccessible::State KitToolButton::accessibleState(QAccessible::State state) const {
    if (isCheckable()) {
        state.checkable = true;
        state.checked = isChecked();
    }
    if (menu()) {
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = menu()->isVisible();
    }
    return state;
}

bool KitToolButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter: hovering_ = true; update(); break;
        case QEvent::HoverLeave: hovering_ = false; update(); break;
        default: break;
    }
    return QToolButton::event(event);
}

void KitToolButton::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor ink = qcolor(tokens::inkBody, environment);
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(tokens::surfaceFill, environment));
        painter.drawRoundedRect(plate, kPlateRadius, kPlateRadius);
    }
    const VantryButtonStyle style;
    const double wash = style.washOpacity(isDown(), hovering_, isEnabled(), environment.increaseContrast);
    if (wash > 0) {
        QColor washColor = ink;
        washColor.setAlphaF(static_cast<float>(wash));
        painter.setPen(Qt::NoPen);
        painter.setBrush(washColor);
        painter.drawRoundedRect(plate, kPlateRadius, kPlateRadius);
    }
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const Parts drawn = parts();
    if (!drawn.icon.isEmpty()) {
        const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                                             isChecked() ? QIcon::On : QIcon::Off);
        // A picture smaller than the icon size stands in its middle.
        QRectF placed(QPointF(0, 0), pixmap.deviceIndependentSize());
        placed.moveCenter(drawn.icon.center());
        painter.drawPixmap(placed.topLeft(), pixmap);
    }
    if (!drawn.text.isEmpty()) {
        painter.setFont(labelFont());
        painter.setPen(ink);
        painter.drawText(drawn.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
    if (!drawn.chevron.isEmpty()) {
        SymbolImage::paint(painter, drawn.chevron, "chevron.down", qcolor(tokens::inkMuted, environment));
    }
}

}  // namespace vantry
