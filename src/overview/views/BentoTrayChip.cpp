#include "overview/views/BentoTrayChip.h"

#include "model/OverviewArrangement.h"
#include "overview/BentoArranging.h"
#include "overview/BentoLayout.h"
#include "overview/MetricTile.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoInk.h"
#include "overview/views/BentoWidgetView.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FocusRing.h"
#include "ui/views/GraphicsEffects.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/SymbolImage.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPathStroker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vantry {

using namespace bento;

BentoTrayChip::BentoTrayChip(BentoTrayChipActions actions, BentoWidget widget, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), widget_(widget) {
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::setShape(this, 12);
    setFixedSize(sizeHint());
}

void BentoTrayChip::setArrival(bool arrival) {
    if (arrival_ == arrival) return;
    arrival_ = arrival;
    setFixedSize(sizeHint());
    update();
}

void BentoTrayChip::setCarried(bool carried) {
    if (carried_ == carried) return;
    carried_ = carried;
    update();
}

QSize BentoTrayChip::sizeHint() const {
    const QFont face = scaledFont(13, FontWeight::regular, FontDesign::standard, KitEnvironment::of(this));
    const int text = QFontMetrics(face).horizontalAdvance(QString::fromUtf8(title(widget_)));
    // leading 11, symbol 16, 8, title, 8, (dot 5, 8,) plus 2 + 12, trailing 14.
    return {11 + 16 + 8 + text + 8 + (arrival_ ? 13 : 0) + 14 + 14, 38};
}

QString BentoTrayChip::accessibleLabel() const { return QString::fromUtf8(title(widget_)); }

QStringList BentoTrayChip::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction(), tr("Add to Overview")};
}

void BentoTrayChip::doAccessibleAction(const QString&) { actions_.putBack(widget_); }

void BentoTrayChip::paintEvent(QPaintEvent*) {
    if (carried_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment& environment = KitEnvironment::of(this);
    const QRectF box = QRectF(rect());
    painter.fillPath(ContinuousShape::roundedRect(box, 12), token(this, tokens::inkLabel.at(0.08)));
    const QColor ink = token(this, tokens::inkLabel);
    double x = 11;
    SymbolImage::paint(painter, QRectF(x, (height() - 16) / 2.0, 16, 16), symbol(widget_), ink);
    x += 16 + 8;
    const QFont face = scaledFont(13, FontWeight::regular, FontDesign::standard, environment);
    painter.setFont(face);
    painter.setPen(ink);
    const QString text = QString::fromUtf8(title(widget_));
    const int advance = QFontMetrics(face).horizontalAdvance(text);
    painter.drawText(QRectF(x, 0, advance + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += advance + 8;
    if (arrival_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(token(this, tokens::violet));
        painter.drawEllipse(QRectF(x, (height() - 5) / 2.0, 5, 5));
        x += 13;
    }
    SymbolImage::paint(painter, QRectF(x + 2, (height() - 12) / 2.0, 12, 12), "plus",
                       token(this, tokens::inkLabel.at(0.35)));
}

void BentoTrayChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = event->globalPosition().toPoint();
}

void BentoTrayChip::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF global = event->globalPosition();
    if (!lifted_) {
        const QPointF travel = global - QPointF(*pressAt_);
        if (std::hypot(travel.x(), travel.y()) < BentoArranging::kLiftDistance) return;
        lifted_ = true;
        setCursor(Qt::ClosedHandCursor);
        actions_.beginCarry(widget_, QPointF(mapFromGlobal(*pressAt_)), QSizeF(size()));
    }
    actions_.moveCarry(widget_, global);
}

void BentoTrayChip::mouseReleaseEvent(QMouseEvent* event) {
    pressAt_.reset();
    if (lifted_) {
        lifted_ = false;
        setCursor(Qt::OpenHandCursor);
        actions_.dropCarry(widget_);
        return;
    }
    if (rect().contains(event->position().toPoint())) actions_.putBack(widget_);
}

void BentoTrayChip::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pressAt_.reset();
    if (!lifted_) return;
    lifted_ = false;
    actions_.dropCarry(widget_);
}

void BentoTrayChip::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = actions_.makeMenu(widget_, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace vantry
