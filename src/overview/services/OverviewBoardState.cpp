#include "overview/services/OverviewBoardState.h"

#include <algorithm>

namespace vantry {

namespace {

// Everything of the board that the page lays out but its cards' readings
// (the quit foot's targets are read at the press).
bool sameFrame(const BentoBoard& a, const BentoBoard& b) {
    return a.tray == b.tray && a.arrivals == b.arrivals && a.ledger.answered == b.ledger.answered &&
           a.ledger.applicable == b.ledger.applicable && a.ledger.arrivals == b.ledger.arrivals &&
           a.cards.size() == b.cards.size() &&
           std::equal(a.cards.begin(), a.cards.end(), b.cards.begin(),
                      [](const BentoCard& x, const BentoCard& y) { return x.widget == y.widget; });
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

void OverviewBoardState::setBoard(std::vector<BentoSlot> made, BentoBoard board) {
    const bool slotsChanged = widgetSlots_ != made;
    widgetSlots_ = std::move(made);
    if (!sameFrame(board_, board)) {
        board_ = std::move(board);
        lastChange_ = {false, {}};
        emit boardChanged();
        return;
    }
    // The same cards in the same places: a new reading goes into its card
    // where it stands, so a reader keeps its card across readings.
    BoardChange change{true, {}};
    for (std::size_t i = 0; i < board.cards.size(); ++i) {
        if (board.cards[i] == board_.cards[i]) continue;
        board_.cards[i] = std::move(board.cards[i]);
        change.cards.push_back(board_.cards[i].widget);
    }
    board_.ledger = std::move(board.ledger);
    board_.session = std::move(board.session);
    board_.speedQuitTargets = std::move(board.speedQuitTargets);
    if (change.cards.empty() && !slotsChanged) return;
    lastChange_ = std::move(change);
    emit boardChanged();
}

}  // namespace vantry
