/*
 * Rebuilds the board's widgets from the stored arrangement and the current board reading. One pass
 * of build works out which widgets are on the board and which wait in the tray, packs the former
 * on the lattice, then reconciles cells, ghost, turned back and chips with that result. Widgets
 * that are still wanted are kept and updated, the others are hidden and deleted later. Positions
 * are handed to the grid layout as placements, and the layout does the gliding; the height covered
 * by cards still in flight is noted at the end.
 */
#include "overview/views/BentoRefresh.h"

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

BentoCardCell* BentoRefresh::cell(BentoWidget widget) const {
    const auto found = cells_.find(widget);
    // Null both for a widget without an entry and for one whose cell has been destroyed, since the
    // map holds QPointers.
    return found != cells_.end() ? found->second.data() : nullptr;
}

BentoTrayChip* BentoRefresh::chip(BentoWidget widget) const {
    const auto found = chips_.find(widget);
    return found != chips_.end() ? found->second.data() : nullptr;
}

const BentoCard* BentoRefresh::cardOf(BentoWidget widget) const {
    const auto found = cardMap_.find(widget);
    return found != cardMap_.end() ? found->second : nullptr;
}

void BentoRefresh::build() {
    // A reference into the section's own state: the reset further down changes what the section
    // sees.
    std::optional<BentoWidget>& flipped = *reach_.flipped;
    const BentoCarryState& carry = reach_.carry();
    const BentoBoard& board = reach_.board->board();
    const OverviewArrangement& arrangement = reach_.cards->arrangement();
    const bool arranging = reach_.editing();
    cardMap_.clear();
    // Points into the board's own card list, so the entries hold only as long as that list does;
    // the map is refilled on every build.
    for (const BentoCard& card : board.cards) cardMap_[card.widget] = &card;
    // The board's cards in the stored order, so a carried card's moves show at once.
    std::vector<BentoWidget> onBoard;
    for (BentoWidget widget : arrangement.widgetOrder) {
        if (cardMap_.contains(widget) && !arrangement.widgetsHidden.contains(widget)) onBoard.push_back(widget);
    }
    const BentoLattice grid = reach_.lattice();
    // Packs in stored order, while shown_ below takes the reading order of the resulting slots,
    // which is asked for separately.
    const auto packed = boardLayout(onBoard, arrangement.widgetSize, grid.columns);
    rows_ = packed.rows;
    shown_.clear();
    for (const auto& slot : packed.readingOrder()) shown_.push_back(slot.id);
    tray_.clear();
    for (BentoWidget widget : arrangement.widgetOrder) {
        // Waiting in the tray: what the board lists there, and a card just taken off.
        const bool listed = std::find(board.tray.begin(), board.tray.end(), widget) != board.tray.end() ||
                            cardMap_.contains(widget);
        // A widget hidden a moment ago may still have its card in the board reading and not yet be
        // listed in its tray. The cardMap_ test lets its chip appear without waiting for the next
        // reading.
        if (listed && arrangement.widgetsHidden.contains(widget)) tray_.push_back(widget);
    }

    reach_.gridLayout->setLattice(grid, rows_);
    // Set before the placements change, because showing a new cell can make Qt activate the grid
    // layout in the middle of this build. With reduced motion there is no glide and cards jump.
    reach_.gridLayout->setGlide(reduceMotion(reach_.section)           ? std::nullopt
                                : carry.lifted || reach_.resizing() ? std::optional(reach_.carrySpring)
                                                                    : std::optional(reach_.settleSpring));
    // Cells: kept per widget, so hover and focus survive a new reading.
    for (auto it = cells_.begin(); it != cells_.end();) {
        // Also clears entries whose cell was destroyed elsewhere and left a null QPointer.
        if (!it->second || std::find(onBoard.begin(), onBoard.end(), it->first) == onBoard.end()) {
            if (it->second) {
                // Taken out of the layout now, since deleteLater leaves the widget alive until
                // control returns to the event loop; hiding it removes it from view meanwhile.
                reach_.gridLayout->removeWidget(it->second);
                it->second->deleteLater();
                it->second->hide();
            }
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& slot : packed.placed) {
        const BentoCard& card = *cardMap_.at(slot.id);
        BentoCardCell* made = cell(slot.id);
        const BentoPlacement placement{slot.column, slot.row, slot.span};
        if (!made) {
            made = new BentoCardCell(*reach_.cellActions, card, reach_.grid);
            cells_[slot.id] = made;
            // A new item does not carry the moved flag, so a new cell appears in its slot, while a
            // kept cell with a changed placement glides.
            reach_.gridLayout->addWidget(made, placement);
            made->show();
        } else {
            reach_.gridLayout->setPlacement(made, placement);
        }
        // An empty optional equals no widget, so with nothing turned or lifted both flags are
        // false.
        made->setCard(card, reach_.groundOf(slot.id), reach_.sizeOf(slot.id), slot.span, arranging,
                      flipped == slot.id, carry.lifted == slot.id);
    }
    // The ghost lies where the carried card would land.
    reach_.ghost->setVisible(false);
    // A lifted widget that is hidden in the arrangement has no slot in packed, so the ghost stays
    // hidden for it.
    if (carry.lifted) {
        for (const auto& slot : packed.placed) {
            if (slot.id != *carry.lifted) continue;
            // The same placedRect as in the layout, so the ghost marks the final slot even while
            // the card is still gliding there.
            const BentoRect rect = placedRect(grid, {slot.column, slot.row, slot.span}, reach_.grid->width());
            reach_.ghost->setPaper(reach_.groundOf(slot.id) == WidgetGround::paper);
            reach_.ghost->setGeometry(QRectF(rect.x, rect.y, rect.width, rect.height).toRect());
            reach_.ghost->show();
            reach_.ghost->raise();
        }
    }
    // The back of the turned card covers its slot exactly.
    const bool backWanted = flipped && std::find(shown_.begin(), shown_.end(), *flipped) != shown_.end();
    if (back_ && (!backWanted || back_->widget() != *flipped)) {
        reach_.gridLayout->removeWidget(back_);
        back_->hide();
        back_->deleteLater();
        // back_ is a plain pointer, unlike the cells and chips, and must be cleared by hand before
        // the widget is deleted.
        back_ = nullptr;
    }
    if (backWanted) {
        BentoPlacement placement;
        for (const auto& slot : packed.placed) {
            if (slot.id == *flipped) placement = {slot.column, slot.row, slot.span};
        }
        if (!back_) {
            back_ = new BentoWidgetBack(*reach_.backActions, *flipped, reach_.grid);
            // The back becomes a second item with the same placement as the card's cell; raise()
            // below keeps it on top.
            reach_.gridLayout->addWidget(back_, placement);
            back_->show();
            // The back turns in with the turning spring.
            if (!reduceMotion(reach_.section)) {
                GraphicsEffects::setOpacity(back_, 0);
                QPointer<BentoWidgetBack> back = back_;
                auto* turn = new MotionScope(std::nullopt, 0, back_);
                QObject::connect(turn, &MotionScope::valueChanged, back_, [back](double value) {
                    // A spring can run past 1, and opacity has to stay between 0 and 1.
                    if (back) GraphicsEffects::setOpacity(back, std::clamp(value, 0.0, 1.0));
                });
                turn->changeWith(1, reach_.turnSpring);
            }
        } else {
            reach_.gridLayout->setPlacement(back_, placement);
            back_->refresh();
        }
        back_->raise();
    } else if (flipped && !cardMap_.contains(*flipped)) {
        flipped.reset();
    }

    // The header stands only with cards on the board.
    reach_.header->setVisible(!shown_.empty());
    reach_.arrange->setChecked(arranging);
    reach_.arrivalsDot->setVisible(!arrangement.widgetArrivals.empty() && !arranging);

    // The tray, while arranging.
    reach_.trayArea->setVisible(arranging);
    reach_.resetLink->setVisible(!reach_.cards->isUntouched());
    reach_.trayEmpty->setVisible(tray_.empty());
    reach_.chipArea->setVisible(!tray_.empty());
    for (auto it = chips_.begin(); it != chips_.end();) {
        if (!it->second || std::find(tray_.begin(), tray_.end(), it->first) == tray_.end()) {
            if (it->second && carry.lifted != it->first) {
                it->second->hide();
                it->second->deleteLater();
            } else if (it->second) {
                // A chip carried onto the board stays until the carry ends.
                ++it;
                continue;
            }
            it = chips_.erase(it);
        } else {
            ++it;
        }
    }
    // The cast is unchecked: chipArea must have been given a ChipFlow as its layout.
    auto* flow = static_cast<ChipFlow*>(reach_.chipArea->layout());
    for (BentoWidget widget : tray_) {
        BentoTrayChip* made = chip(widget);
        if (!made) {
            made = new BentoTrayChip(*reach_.chipActions, widget, reach_.chipArea);
            chips_[widget] = made;
            flow->addWidget(made);
            made->show();
        }
        made->setArrival(arrangement.widgetArrivals.contains(widget));
        // Marks the chip as carried only when the carry began in the tray, not when a board card
        // is dragged.
        made->setCarried(carry.lifted == widget && carry.fromTray);
    }
    // Chips in the tray's order.
    for (BentoWidget widget : tray_) {
        if (BentoTrayChip* made = chip(widget)) {
            // Taking each chip out and adding it again in turn gives the flow the order of tray_,
            // whatever order the chips were created in.
            flow->removeWidget(made);
            flow->addWidget(made);
        }
    }
    // The cards glide from where they stand: a board that shrank stays open
    // over them until they land.
    if (!reach_.gridLayout->gliding()) heldHeight_ = 0;
    if (reach_.gridLayout->glide()) {
        for (int index = 0; index < reach_.gridLayout->count(); ++index) {
            const QWidget* item = reach_.gridLayout->itemAt(index)->widget();
            // Uses where the card stands now, not its target. QRect::bottom() is the last covered
            // row, so a card at 240 that is 220 high has bottom 459 and holds 460.
            if (item && item->isVisible()) heldHeight_ = std::max(heldHeight_, item->geometry().bottom() + 1);
        }
    }

}

}  // namespace vantry
