#include "overview/services/OverviewBoardState.h"

namespace vantry {

namespace {

bool sameBoard(const BentoBoard& a, const BentoBoard& b) {
    return a.cards == b.cards && a.tray == b.tray && a.arrivals == b.arrivals && a.ledger.answered == b.ledger.answered &&
           a.ledger.applicable == b.ledger.applicable && a.ledger.arrivals == b.ledger.arrivals &&
           a.speedQuitTargets == b.speedQuitTargets;
}

bool sameRows(const OverviewRowReadings::Arranged& a, const OverviewRowReadings::Arranged& b) {
    return a.shown == b.shown && a.hidden == b.hidden;
}

}  // namespace

OverviewBoardState::OverviewBoardState(QObject* parent) : QObject(parent) {}

void OverviewBoardState::setRows(OverviewRowReadings::Arranged rows, std::vector<RowConcern> concerns) {
    if (sameRows(rows_, rows) && concerns_ == concerns) return;
    rows_ = std::move(rows);
    concerns_ = std::move(concerns);
    emit rowsChanged();
}

void OverviewBoardState::setTiles(std::vector<OverviewTiles::Slot> tiles) {
    if (tiles_ == tiles) return;
    tiles_ = std::move(tiles);
    emit tilesChanged();
}

void OverviewBoardState::setBoard(std::vector<BentoSlot> made, BentoBoard board) {
    const bool changed = widgetSlots_ != made || !sameBoard(board_, board);
    widgetSlots_ = std::move(made);
    board_ = std::move(board);
    if (changed) emit boardChanged();
}

}  // namespace vantry
