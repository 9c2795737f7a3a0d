#pragma once

#include "model/BentoArrangement.h"
#include "overview/BentoCard.h"

#include <map>
#include <set>
#include <vector>

namespace vantry {

// The board's memory while it is on screen: the last card drawn for each
// widget whose answer came, and the widgets found without a card. Never
// stored; emptied whenever the board leaves the screen.
struct BentoSession {
    std::map<BentoWidget, BentoCard> lastDrawn;
    std::set<BentoWidget> decidedAbsent;
    friend bool operator==(const BentoSession&, const BentoSession&) = default;
};

// What stands on the board for one drawing, the session to keep, and what
// is known about the widgets (an arrival is applicable now, was answered at
// launch and was not applicable then).
struct BentoSettlement {
    std::vector<BentoCard> onTheBoard;  // in the widgets' canonical order
    BentoSession session;
    BentoSettlementLedger ledger;

    // A card that was drawn stays while the session lasts; a widget found
    // without a card stays off until the session ends; a card still waiting
    // for its answer is always drawn. A widget that follows the moment is
    // drawn exactly while it has a card, and is never an arrival.
    static BentoSettlement settle(std::vector<BentoCard> cards, BentoSession session,
                                  const BentoWidgetRecord& knownAtLaunch);
    // Whether a widget's card says what holds right now and has no card
    // otherwise (the speed card: what makes the computer slow at this
    // moment). Keeping such a card off for the session hid memory pressure
    // that came while the page showed, and keeping its last card showed a
    // shortage that had passed.
    static bool followsTheMoment(BentoWidget widget);
    // The widgets of the cards together with the applicable ones.
    static std::set<BentoWidget> presentWidgets(const std::vector<BentoCard>& cards,
                                                const std::set<BentoWidget>& applicable);
};

}  // namespace vantry
