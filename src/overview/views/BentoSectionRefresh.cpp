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

// The board's readers, the arrangement's writers and the refresh: the
// section's other files call these, and these call none of theirs.

// MARK: The board as it reads

BentoLattice BentoSection::lattice() const {
    return BentoLattice(std::clamp(std::isfinite(lane_) ? lane_ : 0.0, 0.0, BentoLattice::kMaxLane));
}

bool BentoSection::editing() const { return cards_.editing(); }

BentoCardCell* BentoSection::cell(BentoWidget widget) const {
    const auto found = cells_.find(widget);
    return found != cells_.end() ? found->second.data() : nullptr;
}

BentoTrayChip* BentoSection::chip(BentoWidget widget) const {
    const auto found = chips_.find(widget);
    return found != chips_.end() ? found->second.data() : nullptr;
}

WidgetSize BentoSection::sizeOf(BentoWidget widget) const {
    return BentoArranging::effectiveSize(widget, cards_.arrangement().widgetSize);
}

WidgetGround BentoSection::groundOf(BentoWidget widget) const {
    return BentoArranging::effectiveGround(widget, cards_.arrangement().widgetGround);
}

// MARK: The arrangement's writers

void BentoSection::write(const std::function<void(OverviewArrangement&)>& change) {
    OverviewArrangement arrangement = cards_.arrangement();
    change(arrangement);
    cards_.setArrangement(std::move(arrangement));
}

void BentoSection::setOnPage(BentoWidget widget, bool onPage) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetShown(a, widget, onPage); });
}

void BentoSection::setSize(BentoWidget widget, WidgetSize size) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetSize(a, widget, size); });
}

void BentoSection::setGround(BentoWidget widget, WidgetGround ground) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetGround(a, widget, ground); });
}

void BentoSection::resetWidget(BentoWidget widget) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::resetWidgetLook(a, widget); });
}

void BentoSection::resetBoard() {
    write([](OverviewArrangement& a) { OverviewArrangementStore::reset(a); });
    cards_.setBentoSession({});
}

void BentoSection::move(BentoWidget widget, bool right, const std::vector<BentoWidget>& shown) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::nudgeWidget(a, widget, right, shown); });
}

// MARK: The board drawn

void BentoSection::boardChanged() {
    if (!cardsAlive_) return;
    const OverviewBoardState::BoardChange& change = board_.lastChange();
    // While arranging, carrying or turning, the whole board follows.
    if (!change.cardsOnly || editing() || carry_->state().lifted || carry_->resizing() || flipped_) {
        refresh();
        return;
    }
    for (BentoWidget widget : change.cards) {
        if (BentoCardCell* shown = cell(widget)) shown->setReading(*cardMap_.at(widget));
    }
}

void BentoSection::refresh() {
    // At quit the window may outlive the model's states.
    if (!cardsAlive_) return;
    const BentoBoard& board = board_.board();
    const OverviewArrangement& arrangement = cards_.arrangement();
    const bool arranging = editing();
    cardMap_.clear();
    for (const BentoCard& card : board.cards) cardMap_[card.widget] = &card;
    // The board's cards in the stored order, so a carried card's moves show at once.
    std::vector<BentoWidget> onBoard;
    for (BentoWidget widget : arrangement.widgetOrder) {
        if (cardMap_.contains(widget) && !arrangement.widgetsHidden.contains(widget)) onBoard.push_back(widget);
    }
    const BentoLattice grid = lattice();
    const auto packed = boardLayout(onBoard, arrangement.widgetSize, grid.columns);
    rows_ = packed.rows;
    shown_.clear();
    for (const auto& slot : packed.readingOrder()) shown_.push_back(slot.id);
    tray_.clear();
    for (BentoWidget widget : arrangement.widgetOrder) {
        // Waiting in the tray: what the board lists there, and a card just taken off.
        const bool listed = std::find(board.tray.begin(), board.tray.end(), widget) != board.tray.end() ||
                            cardMap_.contains(widget);
        if (listed && arrangement.widgetsHidden.contains(widget)) tray_.push_back(widget);
    }

    gridLayout_->setLattice(grid, rows_);
    gridLayout_->setGlide(reduceMotion(this)  ? std::nullopt
                          : carry_->state().lifted || carry_->resizing() ? std::optional(kCarrySpring)
                                                    : std::optional(kSettleSpring));
    // Cells: kept per widget, so hover and focus survive a new reading.
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (!it->second || std::find(onBoard.begin(), onBoard.end(), it->first) == onBoard.end()) {
            if (it->second) {
                gridLayout_->removeWidget(it->second);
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
            made = new BentoCardCell(cellActions_, card, grid_);
            cells_[slot.id] = made;
            gridLayout_->addWidget(made, placement);
            made->show();
        } else {
            gridLayout_->setPlacement(made, placement);
        }
        made->setCard(card, groundOf(slot.id), sizeOf(slot.id), slot.span, arranging, flipped_ == slot.id,
                      carry_->state().lifted == slot.id);
    }
    // The ghost lies where the carried card would land.
    ghost_->setVisible(false);
    if (carry_->state().lifted) {
        for (const auto& slot : packed.placed) {
            if (slot.id != *carry_->state().lifted) continue;
            const BentoRect rect = placedRect(grid, {slot.column, slot.row, slot.span}, grid_->width());
            ghost_->setPaper(groundOf(slot.id) == WidgetGround::paper);
            ghost_->setGeometry(QRectF(rect.x, rect.y, rect.width, rect.height).toRect());
            ghost_->show();
            ghost_->raise();
        }
    }
    // The back of the turned card covers its slot exactly.
    const bool backWanted = flipped_ && std::find(shown_.begin(), shown_.end(), *flipped_) != shown_.end();
    if (back_ && (!backWanted || back_->widget() != *flipped_)) {
        gridLayout_->removeWidget(back_);
        back_->hide();
        back_->deleteLater();
        back_ = nullptr;
    }
    if (backWanted) {
        BentoPlacement placement;
        for (const auto& slot : packed.placed) {
            if (slot.id == *flipped_) placement = {slot.column, slot.row, slot.span};
        }
        if (!back_) {
            back_ = new BentoWidgetBack(backActions_, *flipped_, grid_);
            gridLayout_->addWidget(back_, placement);
            back_->show();
            // The back turns in with the turning spring.
            if (!reduceMotion(this)) {
                GraphicsEffects::setOpacity(back_, 0);
                QPointer<BentoWidgetBack> back = back_;
                auto* turn = new MotionScope(std::nullopt, 0, back_);
                connect(turn, &MotionScope::valueChanged, back_, [back](double value) {
                    if (back) GraphicsEffects::setOpacity(back, std::clamp(value, 0.0, 1.0));
                });
                turn->changeWith(1, kTurnSpring);
            }
        } else {
            gridLayout_->setPlacement(back_, placement);
            back_->refresh();
        }
        back_->raise();
    } else if (flipped_ && !cardMap_.contains(*flipped_)) {
        flipped_.reset();
    }

    // The header stands only with cards on the board.
    header_->setVisible(!shown_.empty());
    arrange_->setChecked(arranging);
    arrivalsDot_->setVisible(!arrangement.widgetArrivals.empty() && !arranging);

    // The tray, while arranging.
    trayArea_->setVisible(arranging);
    resetLink_->setVisible(!cards_.isUntouched());
    trayEmpty_->setVisible(tray_.empty());
    chipArea_->setVisible(!tray_.empty());
    for (auto it = chips_.begin(); it != chips_.end();) {
        if (!it->second || std::find(tray_.begin(), tray_.end(), it->first) == tray_.end()) {
            if (it->second && carry_->state().lifted != it->first) {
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
    auto* flow = static_cast<ChipFlow*>(chipArea_->layout());
    for (BentoWidget widget : tray_) {
        BentoTrayChip* made = chip(widget);
        if (!made) {
            made = new BentoTrayChip(chipActions_, widget, chipArea_);
            chips_[widget] = made;
            flow->addWidget(made);
            made->show();
        }
        made->setArrival(arrangement.widgetArrivals.contains(widget));
        made->setCarried(carry_->state().lifted == widget && carry_->state().fromTray);
    }
    // Chips in the tray's order.
    for (BentoWidget widget : tray_) {
        if (BentoTrayChip* made = chip(widget)) {
            flow->removeWidget(made);
            flow->addWidget(made);
        }
    }
    // The cards glide from where they stand: a board that shrank stays open
    // over them until they land.
    if (!gridLayout_->gliding()) heldHeight_ = 0;
    if (gridLayout_->glide()) {
        for (int index = 0; index < gridLayout_->count(); ++index) {
            const QWidget* item = gridLayout_->itemAt(index)->widget();
            if (item && item->isVisible()) heldHeight_ = std::max(heldHeight_, item->geometry().bottom() + 1);
        }
    }
    grid_->setFixedHeight(gridHeight(grid_->width()));
    relayout();
    updateGeometry();
    emit heightChanged();
}

int BentoSection::gridHeight(int width) const {
    const int rows = static_cast<int>(std::ceil(BentoLattice::height(rows_, lattice().unitFor(width))));
    return std::max(rows, heldHeight_);
}

void BentoSection::relayout() {
    if (auto* column = layout()) column->activate();
    carry_->placeLifted();
}

}  // namespace vantry
