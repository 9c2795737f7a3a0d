#include "overview/views/BentoSection.h"

#include "model/OverviewArrangement.h"
#include "overview/BentoArranging.h"
#include "overview/BentoLayout.h"
#include "overview/MetricTile.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoInk.h"
#include "overview/views/BentoLiftedCard.h"
#include "overview/views/BentoTrayArea.h"
#include "overview/views/BentoTrayChip.h"
#include "overview/views/BentoWidgetBack.h"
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

void BentoSection::beginCarry(BentoWidget widget, bool fromTray, QPointF grab, QSizeF size) {
    // A card still landing lands at once.
    if (landing_->state() == QAbstractAnimation::Running) endCarry();
    carry_.lifted = widget;
    carry_.over = fromTray ? std::nullopt : std::optional(widget);
    carry_.grab = grab;
    carry_.size = size;
    carry_.holding = true;
    carry_.fromTray = fromTray;
    carry_.overTray = false;
    // A picture of what is carried floats under the pointer: the card when
    // the widget has one on the board, else its chip.
    if (!fromTray && cardMap_.contains(widget)) {
        static_cast<LiftedCard*>(lifted_)->setPicture(cardPicture(widget, size));
    } else if (BentoTrayChip* source = chip(widget)) {
        static_cast<LiftedCard*>(lifted_)->setPicture(source->grab());
    }
    if (auto* made = chip(widget)) made->setCarried(true);
    refresh();
}

void BentoSection::moveCarry(BentoWidget widget, QPointF point) {
    if (carry_.lifted != widget) return;
    carry_.pointer = point;
    const bool inside = trayArea_->isVisible() && QRectF(trayArea_->geometry()).contains(point);
    if (inside != carry_.overTray) {
        carry_.overTray = inside;
        const auto spring = reduceMotion(this) ? std::nullopt : std::optional(kCarrySpring);
        static_cast<TrayArea*>(trayArea_)->setLit(inside, spring);
        static_cast<LiftedCard*>(lifted_)->setOverTray(inside, spring);
    }
    placeLifted();
    if (inside) return;
    const QRectF frame = boardFrame();
    if (frame.isEmpty() && shown_.empty()) return;
    const BentoLattice lattice = BentoArranging::boardLattice(lane_, frame.width());
    const auto widgets = BentoArranging::boardWidgets(shown_, widget, cards_.arrangement().widgetOrder,
                                                      cards_.arrangement().widgetsHidden);
    const auto packed = boardLayout(widgets, cards_.arrangement().widgetSize, lattice.columns);
    const auto cellAt = lattice.cell(point.x() - frame.x(), point.y() - frame.y(), packed.rows);
    if (!cellAt) return;
    const auto there = BentoArranging::widgetAt(cellAt->first, cellAt->second, packed);
    if (!there) return;
    if (*there == widget || carry_.over == there) {
        carry_.over = *there;
        return;
    }
    carry_.over = *there;
    const bool fromTray = carry_.fromTray;
    // The carried card moves next to the card it reached; one from the tray
    // comes back onto the page on the way.
    write([&](OverviewArrangement& a) { OverviewArrangementStore::moveWidget(a, widget, *there); });
    if (fromTray) {
        const auto [w, h] = BentoArranging::cardSize(lattice, sizeOf(widget));
        carry_.fromTray = false;
        carry_.grab = QPointF(w / 2, h / 2);
        carry_.size = QSizeF(w, h);
        if (auto* made = chip(widget)) made->setCarried(false);
        if (cardMap_.contains(widget)) static_cast<LiftedCard*>(lifted_)->setPicture(cardPicture(widget, carry_.size));
        placeLifted();
    }
}

QPixmap BentoSection::cardPicture(BentoWidget widget, QSizeF size) {
    const BentoLattice grid = lattice();
    BentoSpan cells = span(sizeOf(widget));
    cells.columns = std::max(1, std::min(cells.columns, grid.columns));
    // The card's front as the board draws it while arranging, drawn in this
    // section's environment (scheme, ground) and thrown away.
    auto* front = new BentoWidgetView({*cardMap_.at(widget), groundOf(widget), cells, true}, {}, {}, this);
    front->hide();
    front->resize(size.toSize());
    const QPixmap picture = front->grab();
    delete front;
    return picture;
}

void BentoSection::dropCarry(BentoWidget widget) {
    if (carry_.lifted != widget || landing_->state() == QAbstractAnimation::Running) return;
    if (carry_.overTray) {
        setOnPage(widget, false);
        endCarry();
        return;
    }
    // The card glides onto the slot it already has (nothing else is
    // written); one with no slot, as a chip that never reached a card, or
    // under Reduce Motion, ends where it is.
    BentoCardCell* home = cell(widget);
    if (!home || carry_.fromTray || !carry_.holding || reduceMotion(this)) {
        endCarry();
        return;
    }
    const BentoRect rect = placedRect(lattice(), gridLayout_->placement(home), grid_->width());
    landingFrom_ = carry_.pointer - carry_.grab;
    landingTo_ = QPointF(grid_->pos()) + QPointF(rect.x, rect.y);
    landing_->run(kSettleSpring);
}

void BentoSection::endCarry() {
    landing_->stop();
    const auto was = carry_.lifted;
    carry_ = Carry{.pointer = carry_.pointer};
    static_cast<TrayArea*>(trayArea_)->setLit(false, std::nullopt);
    static_cast<LiftedCard*>(lifted_)->setOverTray(false, std::nullopt);
    lifted_->hide();
    if (was) {
        if (auto* made = chip(*was)) made->setCarried(false);
        refresh();
    }
}

QRectF BentoSection::boardFrame() const { return QRectF(grid_->geometry()); }

void BentoSection::resizeTravelled(BentoWidget widget, double distance) {
    WidgetSize from = sizeOf(widget);
    int steps = 0;
    if (resize_ && resize_->widget == widget) {
        from = resize_->from;
        steps = resize_->steps;
    }
    steps = BentoArranging::resizeSteps(distance, steps);
    resize_ = Resize{widget, from, steps};
    const WidgetSize size = steppedSize(widget, from, steps);
    if (size != sizeOf(widget)) setSize(widget, size);
}

void BentoSection::resizeEnded() { resize_.reset(); }

void BentoSection::nudgeSize(BentoWidget widget, int steps) {
    setSize(widget, steppedSize(widget, sizeOf(widget), steps));
}

}  // namespace vantry
