#pragma once

#include "overview/BentoBoard.h"
#include "overview/OverviewRowReadings.h"
#include "overview/OverviewTiles.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace vantry {

// What the overview shows, as the last refresh built it: the reading rows in
// the user's order (with the hidden ones and the concerns the headline
// counts), the board's 17 slots and the board itself; and the metric cards'
// slots, built when asked for (only opening a card reads them, as they read
// at that moment). Main thread only; each group notifies only when it
// changed, and the board says whether only some cards' readings did.
class OverviewBoardState : public QObject {
    Q_OBJECT
public:
    explicit OverviewBoardState(QObject* parent = nullptr);

    const OverviewRowReadings::Arranged& rows() const { return rows_; }
    const std::vector<RowConcern>& concerns() const { return concerns_; }
    void setRows(OverviewRowReadings::Arranged rows, std::vector<RowConcern> concerns);

    // The metric cards' slots as they read now; none without a maker.
    std::vector<OverviewTiles::Slot> tiles() const { return tileMaker_ ? tileMaker_() : std::vector<OverviewTiles::Slot>{}; }
    void setTileMaker(std::function<std::vector<OverviewTiles::Slot>()> maker) { tileMaker_ = std::move(maker); }

    const std::vector<BentoSlot>& widgetSlots() const { return widgetSlots_; }
    const BentoBoard& board() const { return board_; }
    void setBoard(std::vector<BentoSlot> widgetSlots, BentoBoard board);

    // What the last `boardChanged` changed: when `cardsOnly`, the same cards
    // stand in the same order with the same tray and ledger, only the
    // readings of `cards` are new, and every card stays where it was in
    // `board().cards` (a reader may keep pointing at it).
    struct BoardChange {
        bool cardsOnly = false;
        std::vector<BentoWidget> cards;
    };
    const BoardChange& lastChange() const { return lastChange_; }

    // The user's given name, read once per run for the greeting.
    const std::string& givenName() const { return givenName_; }
    void setGivenName(std::string name) { givenName_ = std::move(name); }

signals:
    void rowsChanged();
    void boardChanged();

private:
    OverviewRowReadings::Arranged rows_;
    std::vector<RowConcern> concerns_;
    std::function<std::vector<OverviewTiles::Slot>()> tileMaker_;
    BoardChange lastChange_;
    std::vector<BentoSlot> widgetSlots_;
    BentoBoard board_;
    std::string givenName_;
};

}  // namespace vantry
