#pragma once

#include "overview/BentoBoard.h"
#include "overview/OverviewRowReadings.h"
#include "overview/OverviewTiles.h"

#include <QObject>

#include <string>
#include <vector>

namespace vantry {

// What the overview shows, as the last refresh built it: the reading rows in
// the user's order (with the hidden ones and the concerns the headline
// counts), the metric cards' slots, the board's 17 slots and the board
// itself. Main thread only; each group notifies only when it changed.
class OverviewBoardState : public QObject {
    Q_OBJECT
public:
    explicit OverviewBoardState(QObject* parent = nullptr);

    const OverviewRowReadings::Arranged& rows() const { return rows_; }
    const std::vector<RowConcern>& concerns() const { return concerns_; }
    void setRows(OverviewRowReadings::Arranged rows, std::vector<RowConcern> concerns);

    const std::vector<OverviewTiles::Slot>& tiles() const { return tiles_; }
    void setTiles(std::vector<OverviewTiles::Slot> tiles);

    const std::vector<BentoSlot>& widgetSlots() const { return widgetSlots_; }
    const BentoBoard& board() const { return board_; }
    void setBoard(std::vector<BentoSlot> widgetSlots, BentoBoard board);

    // The user's given name, read once per run for the greeting.
    const std::string& givenName() const { return givenName_; }
    void setGivenName(std::string name) { givenName_ = std::move(name); }

signals:
    void rowsChanged();
    void tilesChanged();
    void boardChanged();

private:
    OverviewRowReadings::Arranged rows_;
    std::vector<RowConcern> concerns_;
    std::vector<OverviewTiles::Slot> tiles_;
    std::vector<BentoSlot> widgetSlots_;
    BentoBoard board_;
    std::string givenName_;
};

}  // namespace vantry
