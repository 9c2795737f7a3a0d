/*
 * Draws a quarter arc on a card's corner and turns drags on it into resize travel. A press inside
 * the arc's band stores a start point, moves report the distance from it once it passes the lift
 * threshold, and the release closes the drag. The same band function shapes both the painting and
 * the hit test, with different thicknesses. Accessibility actions take a separate way, through the
 * nudge handler.
 */
#include "overview/views/BentoResizeGrip.h"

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

BentoResizeGrip::BentoResizeGrip(Handlers handlers, QWidget* parent)
    : QWidget(parent), handlers_(std::move(handlers)) {
    setFixedSize(60, 60);
    setCursor(Qt::SizeVerCursor);
    setAccessibleName(tr("Resize widget"));
}

void BentoResizeGrip::setPaper(bool paper) {
    if (paper_ == paper) return;
    paper_ = paper;
    update();
}

// No repaint is needed, as the size is only read for the accessible value.
void BentoResizeGrip::setSizeValue(WidgetSize size) { size_ = size; }

QPainterPath BentoResizeGrip::band(const QRectF& rect, double thickness) {
    // Half the shorter side, so a 60 by 60 grip gives a circle of radius 30 that fills it; an
    // empty rect yields an empty path.
    const double r = std::min(rect.width(), rect.height()) / 2;
    if (r <= 0) return {};
    QPainterPath arc;
    const QRectF circle(rect.center().x() - r, rect.center().y() - r, 2 * r, 2 * r);
    // Qt's angles turn counter-clockwise with y up: −2° … 92° with y down
    // is 2° … −92° here.
    arc.arcMoveTo(circle, 2);
    // Sweeps clockwise from just above three o'clock to just past six, the lower right quarter
    // with 2° to spare at each end.
    arc.arcTo(circle, 2, -94);
    QPainterPathStroker stroker;
    stroker.setWidth(thickness);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    return stroker.createStroke(arc).simplified();
}

QString BentoResizeGrip::accessibleValue() const { return tr(BentoArranging::sizeLabel(size_)); }

QStringList BentoResizeGrip::accessibleActionNames() const {
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void BentoResizeGrip::doAccessibleAction(const QString& action) {
    // Actions other than these two fall through without effect.
    if (!handlers_.nudge) return;
    if (action == QAccessibleActionInterface::increaseAction()) handlers_.nudge(1);
    if (action == QAccessibleActionInterface::decreaseAction()) handlers_.nudge(-1);
}

void BentoResizeGrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorName ink = paper_ ? ColorName("widget-ink") : ColorName("widget-ink-body");
    // The arc lies on the card's corner: a circle of radius 30 about the
    // grip's centre, which sits 30 in from the corner.
    const QPainterPath shape = band(QRectF(rect()), kDrawn);
    painter.fillPath(shape, named(this, ink, 0.26));
    painter.setPen(QPen(named(this, ink, 0.34), 1));
    // A band 1 thinner has its outline half a unit further in, so the 1-wide line stays within the
    // filled shape.
    painter.drawPath(band(QRectF(rect()), kDrawn - 1));
}

void BentoResizeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !band(QRectF(rect()), kHit).contains(event->position())) {
        // Lets a press beside the arc go on to the parent widget, although the grip's square
        // covers that spot.
        event->ignore();
        return;
    }
    // Global coordinates keep the travel right even if the grip itself moves during the drag.
    start_ = event->globalPosition();
    dragging_ = false;
}

void BentoResizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!start_) return;
    const QPointF travel = event->globalPosition() - *start_;
    // The threshold counts only until the drag starts; afterwards a pointer back near the start
    // still reports its small travel.
    if (!dragging_ && std::hypot(travel.x(), travel.y()) < BentoArranging::kLiftDistance) return;
    dragging_ = true;
    // The mean of both axes: 40 right and 20 down gives 30, while 20 right and 20 up cancel to 0.
    if (handlers_.travelled) handlers_.travelled((travel.x() + travel.y()) * 0.5);
}

void BentoResizeGrip::mouseReleaseEvent(QMouseEvent*) {
    const bool dragged = dragging_;
    start_.reset();
    dragging_ = false;
    // A click that never became a drag ends silently. The drag state is already cleared when the
    // handler runs.
    if (dragged && handlers_.ended) handlers_.ended();
}

}  // namespace vantry
