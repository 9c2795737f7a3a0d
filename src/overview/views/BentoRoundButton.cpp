#include "overview/views/BentoRoundButton.h"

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

BentoRoundButton::BentoRoundButton(const char* symbol, const QString& label, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol) {
    setAccessibleName(label);
    setToolTip(label);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void BentoRoundButton::setPaper(bool paper) {
    if (paper_ == paper) return;
    paper_ = paper;
    update();
}

QStringList BentoRoundButton::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }

void BentoRoundButton::doAccessibleAction(const QString&) { click(); }

bool BentoRoundButton::hitButton(const QPoint& pos) const {
    const QPointF centre = QRectF(rect()).center();
    const QPointF d = QPointF(pos) - centre;
    return std::hypot(d.x(), d.y()) <= 14;
}

void BentoRoundButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2, 2, 28, 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paper_ ? named(this, "widget-paper", 0.55) : named(this, "widget-ink-deep", 0.55));
    painter.drawEllipse(disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(paper_ ? named(this, "widget-ink", 0.22) : named(this, "widget-ink-body", 0.22), 1));
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor ink = paper_ ? named(this, "widget-ink") : named(this, "widget-ink-body");
    SymbolImage::paint(painter, QRectF(10, 10, 12, 12), symbol_, ink);
}

}  // namespace vantry
