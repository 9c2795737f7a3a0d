/*
 * Wraps a HealthBreakdownView in a popup window that deletes itself on close, so whoever holds a
 * pointer to it must expect it to vanish. The panel keeps its own copy of the score and swaps in a
 * whole new view when a different one arrives. It does not position itself: the caller asks
 * placement for a rectangle and applies it.
 */
#include "overview/views/HealthBreakdownPanel.h"

#include "overview/views/HealthBreakdownView.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowPlacement.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

HealthBreakdownPanel::HealthBreakdownPanel(const HealthScore& health, QWidget* opener)
    : QWidget(opener, Qt::Popup | Qt::FramelessWindowHint), health_(health) {
    setObjectName(QStringLiteral("healthBreakdownPanel"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    // Ties the window to the layout's size hint, so it resizes itself when setScore swaps in a
    // view of another height.
    column->setSizeConstraint(QLayout::SetFixedSize);
    view_ = new HealthBreakdownView(health_, this);
    column->addWidget(view_);
}

void HealthBreakdownPanel::setScore(const HealthScore& health) {
    if (health == health_) return;
    health_ = health;
    ChildSwap::replace(view_, new HealthBreakdownView(health_, this));
}

QRect HealthBreakdownPanel::placement(const QRect& anchor, const QSize& size, const QRect& screen) {
    // QRect's right() and bottom() lie on the last pixel, hence the + 1. An anchor at (300, 100)
    // of 80 × 22 and a panel 266 wide give x = 380 − 266 = 114 and y = 122 + 6 = 128.
    int x = anchor.right() + 1 - size.width();
    int y = anchor.bottom() + 1 + kGap;
    if (y + size.height() > screen.bottom() + 1) y = anchor.top() - kGap - size.height();
    return WindowPlacement::inside({size, QPoint(x, y), {}, size}, screen);
}

void HealthBreakdownPanel::keyPressEvent(QKeyEvent* event) {
    // Escape closes this panel only, not the window it was opened from.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HealthBreakdownPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ViewEnvironment environment = KitEnvironment::of(this);
    // Opaque and square, as a window without a compositor shows it.
    painter.fillRect(rect(), qcolor(tokens::surfaceFloor, environment));
    painter.setPen(QPen(qcolor(tokens::hairline, environment), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace vantry
