#pragma once

#include "model/BentoWidget.h"
#include "overview/BentoCard.h"
#include "overview/BentoLattice.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoCarry.h"
#include "overview/views/BentoTrayChip.h"
#include "overview/views/BentoWidgetBack.h"
#include "ui/AnimationSpec.h"

#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace vantry {

class BentoGhost;
class BentoGridLayout;
class KitText;
class OverviewBoardState;
class OverviewCardsState;

// What the refresh reaches of the section it builds the board for.
struct BentoRefreshReach {
    // The section: its motion setting.
    QWidget* section = nullptr;
    OverviewCardsState* cards = nullptr;
    OverviewBoardState* board = nullptr;
    std::function<BentoLattice()> lattice;
    std::function<bool()> editing;
    std::function<WidgetSize(BentoWidget)> sizeOf;
    std::function<WidgetGround(BentoWidget)> groundOf;
    std::function<const BentoCarryState&()> carry;
    std::function<bool()> resizing;
    // The card turned over: a card gone from the board turns back.
    std::optional<BentoWidget>* flipped = nullptr;
    const BentoCardCellActions* cellActions = nullptr;
    const BentoTrayChipActions* chipActions = nullptr;
    const BentoWidgetBackActions* backActions = nullptr;
    QWidget* grid = nullptr;
    BentoGridLayout* gridLayout = nullptr;
    BentoGhost* ghost = nullptr;
    QWidget* header = nullptr;
    QAbstractButton* arrange = nullptr;
    QWidget* arrivalsDot = nullptr;
    QWidget* trayArea = nullptr;
    QWidget* resetLink = nullptr;
    KitText* trayEmpty = nullptr;
    QWidget* chipArea = nullptr;
    AnimationSpec carrySpring;
    AnimationSpec settleSpring;
    AnimationSpec turnSpring;
};

// The board built from the states: the cards packed on the lattice, each
// kept in its cell from one reading to the next, the ghost where a carried
// card would land, the back of the turned card, the header and the tray
// with its chips.
class BentoRefresh {
public:
    explicit BentoRefresh(BentoRefreshReach reach) : reach_(std::move(reach)) {}

    // Builds the board again from the states.
    void build();

    const std::vector<BentoWidget>& shown() const { return shown_; }
    const std::vector<BentoWidget>& tray() const { return tray_; }
    const std::map<BentoWidget, QPointer<BentoCardCell>>& cells() const { return cells_; }
    BentoCardCell* cell(BentoWidget widget) const;
    BentoTrayChip* chip(BentoWidget widget) const;
    BentoWidgetBack* back() const { return back_; }
    // The board's card of a widget; none off the board.
    const BentoCard* cardOf(BentoWidget widget) const;
    const BentoCard& card(BentoWidget widget) const { return *cardMap_.at(widget); }
    int rows() const { return rows_; }
    int heldHeight() const { return heldHeight_; }
    // The cards landed: the board closes to its rows.
    void releaseHeldHeight() { heldHeight_ = 0; }

private:
    BentoRefreshReach reach_;
    std::vector<BentoWidget> shown_;
    std::vector<BentoWidget> tray_;
    // The board's cards, as the state holds them until its next board.
    std::map<BentoWidget, const BentoCard*> cardMap_;
    std::map<BentoWidget, QPointer<BentoCardCell>> cells_;
    std::map<BentoWidget, QPointer<BentoTrayChip>> chips_;
    BentoWidgetBack* back_ = nullptr;
    int rows_ = 0;
    // What the gliding cards still cover of the grid; 0 once they landed.
    int heldHeight_ = 0;
};

}  // namespace vantry
