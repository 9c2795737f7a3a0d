#include "ui/views/ChevronLink.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

ChevronLink::ChevronLink(const QString& title, double size, FontWeight weight, std::function<void()> action,
                         QWidget* parent)
    : QAbstractButton(parent), size_(size), weight_(weight), action_(std::move(action)) {
    AccessibleControl::installFactory();
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

QFont ChevronLink::titleFont() const {
    return kitFont(FontSpec{size_, weight_});
}

QSize ChevronLink::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + kSpacing + chevronSide())),
            static_cast<int>(std::ceil(std::max(metrics.height(), chevronSide())))};
}

QStringList ChevronLink::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void ChevronLink::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) click();
}

void ChevronLink::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor ink = toQColor(environment.color(tokens::violetText));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = titleFont();
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    const double side = chevronSide();
    SymbolImage::paint(painter, QRectF(textWidth + kSpacing, (height() - side) / 2, side, side), "chevron.right", ink);
}

}  // namespace vantry
