/*
 * Runs the carry of a card or tray chip over the board, from begin through move to drop. carry_
 * holds what is carried and where, and placeLifted turns it into the position of the floating
 * picture. move works out which card lies under the pointer and has the arrangement changed at
 * once, so drop writes nothing more unless the pointer is over the tray. A dropped card may glide
 * home through land, and end puts everything back. The grip's resize steps keep their own state in
 * resize_, apart from the carry.
 */
#include "overview/views/BentoCarry.h"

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

void BentoCarry::begin(BentoWidget widget, bool fromTray, QPointF grab, QSizeF size) {
    // A card still landing lands at once.
    if (reach_.landing->state() == QAbstractAnimation::Running) end();
    carry_.lifted = widget;
    // A card starts out over itself, so nothing moves until it reaches another one. A chip starts
    // over nothing.
    carry_.over = fromTray ? std::nullopt : std::optional(widget);
    carry_.grab = grab;
    carry_.size = size;
    carry_.holding = true;
    carry_.fromTray = fromTray;
    carry_.overTray = false;
    // A picture of what is carried floats under the pointer: the card when
    // the widget has one on the board, else its chip.
    if (!fromTray && reach_.cardOf(widget)) {
        static_cast<LiftedCard*>(reach_.lifted)->setPicture(cardPicture(widget, size));
    } else if (BentoTrayChip* source = reach_.chip(widget)) {
        // Grabbed before setCarried below, so the picture shows the chip as it looked before it
        // was marked as carried.
        static_cast<LiftedCard*>(reach_.lifted)->setPicture(source->grab());
    }
    if (auto* made = reach_.chip(widget)) made->setCarried(true);
    reach_.refresh();
}

void BentoCarry::move(BentoWidget widget, QPointF point) {
    // A move for a widget that is not the carried one is ignored, as after end has cleared the
    // carry.
    if (carry_.lifted != widget) return;
    carry_.pointer = point;
    const bool inside = reach_.trayArea->isVisible() && QRectF(reach_.trayArea->geometry()).contains(point);
    // Acts on crossing the tray's edge and not on each move, so the spring is not started again
    // with every step of the pointer.
    if (inside != carry_.overTray) {
        carry_.overTray = inside;
        const auto spring = reduceMotion(reach_.section) ? std::nullopt : std::optional(reach_.carrySpring);
        static_cast<TrayArea*>(reach_.trayArea)->setLit(inside, spring);
        static_cast<LiftedCard*>(reach_.lifted)->setOverTray(inside, spring);
    }
    placeLifted();
    // Over the tray the board keeps its order; drop decides whether the card leaves the page.
    if (inside) return;
    const QRectF frame = boardFrame();
    if (frame.isEmpty() && reach_.shown->empty()) return;
    const BentoLattice lattice = BentoArranging::boardLattice(*reach_.lane, frame.width());
    const OverviewArrangement& arrangement = reach_.cards->arrangement();
    const auto widgets =
        BentoArranging::boardWidgets(*reach_.shown, widget, arrangement.widgetOrder, arrangement.widgetsHidden);
    // The card under the pointer is found in a layout worked out from the arrangement, not from
    // where the cell widgets stand at this moment.
    const auto packed = boardLayout(widgets, arrangement.widgetSize, lattice.columns);
    const auto cellAt = lattice.cell(point.x() - frame.x(), point.y() - frame.y(), packed.rows);
    if (!cellAt) return;
    const auto there = BentoArranging::widgetAt(cellAt->first, cellAt->second, packed);
    if (!there) return;
    // Staying over the same neighbour moves nothing, otherwise each pointer step would ask for the
    // move again. Passing over the carried card's own slot records that slot, so coming back to
    // the neighbour counts as reaching it anew.
    if (*there == widget || carry_.over == there) {
        carry_.over = *there;
        return;
    }
    carry_.over = *there;
    const bool fromTray = carry_.fromTray;
    // The carried card moves next to the card it reached; one from the tray
    // comes back onto the page on the way.
    reach_.moveNextTo(widget, *there);
    if (fromTray) {
        // From here on the chip is carried as a card. The pointer holds it by the middle: a card
        // of 200 by 120 gets the grab (100, 60).
        const auto [w, h] = BentoArranging::cardSize(lattice, reach_.sizeOf(widget));
        carry_.fromTray = false;
        carry_.grab = QPointF(w / 2, h / 2);
        carry_.size = QSizeF(w, h);
        if (auto* made = reach_.chip(widget)) made->setCarried(false);
        if (reach_.cardOf(widget)) {
            static_cast<LiftedCard*>(reach_.lifted)->setPicture(cardPicture(widget, carry_.size));
        }
        placeLifted();
    }
}

// Needs a widget that has a card on the board, as the result of cardOf is dereferenced; both
// callers test it first.
QPixmap BentoCarry::cardPicture(BentoWidget widget, QSizeF size) {
    const BentoLattice grid = reach_.lattice();
    BentoSpan cells = span(reach_.sizeOf(widget));
    // A card is never wider than the grid nor narrower than one column: 4 columns on a grid of 2
    // become 2.
    cells.columns = std::max(1, std::min(cells.columns, grid.columns));
    // The card's front as the board draws it while arranging, drawn in this
    // section's environment (scheme, ground) and thrown away.
    auto* front =
        new BentoWidgetView({*reach_.cardOf(widget), reach_.groundOf(widget), cells, true}, {}, {}, reach_.section);
    front->hide();
    front->resize(size.toSize());
    const QPixmap picture = front->grab();
    delete front;
    return picture;
}

void BentoCarry::drop(BentoWidget widget) {
    // A second drop during the glide is ignored, so the landing runs on without starting over.
    if (carry_.lifted != widget || reach_.landing->state() == QAbstractAnimation::Running) return;
    if (carry_.overTray) {
        reach_.setOnPage(widget, false);
        end();
        return;
    }
    // The card glides onto the slot it already has (nothing else is
    // written); one with no slot, as a chip that never reached a card, or
    // under Reduce Motion, ends where it is.
    BentoCardCell* home = reach_.cell(widget);
    if (!home || carry_.fromTray || !carry_.holding || reduceMotion(reach_.section)) {
        end();
        return;
    }
    // The target is the slot the layout assigns, given within the grid; adding the grid's position
    // below brings it into the coordinates of the carry.
    const BentoRect rect = placedRect(reach_.lattice(), reach_.gridLayout->placement(home), reach_.grid->width());
    // Both ends of the glide are top left corners. A pointer at (300, 200) with the grab (40, 30)
    // starts it at (260, 170).
    landingFrom_ = carry_.pointer - carry_.grab;
    landingTo_ = QPointF(reach_.grid->pos()) + QPointF(rect.x, rect.y);
    reach_.landing->run(reach_.settleSpring);
}

void BentoCarry::end() {
    reach_.landing->stop();
    // Kept aside because the next line clears it, and the chip still has to be released. With
    // nothing lifted, end skips the chip and the refresh.
    const auto was = carry_.lifted;
    carry_ = BentoCarryState{.pointer = carry_.pointer};
    static_cast<TrayArea*>(reach_.trayArea)->setLit(false, std::nullopt);
    static_cast<LiftedCard*>(reach_.lifted)->setOverTray(false, std::nullopt);
    reach_.lifted->hide();
    if (was) {
        if (auto* made = reach_.chip(*was)) made->setCarried(false);
        reach_.refresh();
    }
}

void BentoCarry::land(double progress) {
    // The grab is added because placeLifted takes it off again. Halfway from x 260 to 100 the
    // corner is at 180, so with a grab of 40 the pointer is set to 220.
    carry_.pointer = landingFrom_ + (landingTo_ - landingFrom_) * progress + carry_.grab;
    placeLifted();
}

void BentoCarry::placeLifted() {
    if (!carry_.lifted || !carry_.holding) {
        reach_.lifted->hide();
        return;
    }
    const double margin = LiftedCard::kMargin;
    const QPointF origin = carry_.pointer - carry_.grab;
    // The widget is larger than the picture by the margin on every side, so its origin moves out
    // by the same amount and the card stays under the grab point.
    reach_.lifted->setGeometry(QRectF(origin.x() - margin, origin.y() - margin, carry_.size.width() + 2 * margin,
                                      carry_.size.height() + 2 * margin)
                                   .toRect());
    reach_.lifted->show();
    reach_.lifted->raise();
}

QRectF BentoCarry::boardFrame() const { return QRectF(reach_.grid->geometry()); }

void BentoCarry::resizeTravelled(BentoWidget widget, double distance) {
    // The first report of a drag fixes the starting size, and later ones count their steps from
    // it. Counting from the current size would add the same steps again after each change.
    WidgetSize from = reach_.sizeOf(widget);
    int steps = 0;
    if (resize_ && resize_->widget == widget) {
        from = resize_->from;
        steps = resize_->steps;
    }
    steps = BentoArranging::resizeSteps(distance, steps);
    resize_ = Resize{widget, from, steps};
    const WidgetSize size = steppedSize(widget, from, steps);
    // Written when the step gives another size, not on each report of the grip.
    if (size != reach_.sizeOf(widget)) reach_.setSize(widget, size);
}

// Forgetting the start lets the next drag begin from the size the card has by then.
void BentoCarry::resizeEnded() { resize_.reset(); }

void BentoCarry::nudgeSize(BentoWidget widget, int steps) {
    // A nudge counts from the current size and leaves a running drag's start untouched.
    reach_.setSize(widget, steppedSize(widget, reach_.sizeOf(widget), steps));
}

}  // namespace vantry
