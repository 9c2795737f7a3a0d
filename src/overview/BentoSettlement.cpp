/*
 * Merges freshly built cards with what the session remembers. One pass in the default widget order
 * fills the board, updates the session and notes which widgets answered; a second pass compares
 * the applicable ones with the launch record to find arrivals. The session is taken by value and
 * handed back inside the result, so the caller must pass that one in next time.
 */
#include "overview/BentoSettlement.h"

namespace vantry {

BentoSettlement BentoSettlement::settle(std::vector<BentoCard> cards, BentoSession session,
                                        const BentoWidgetRecord& knownAtLaunch) {
    // Each widget's card moves onto the board at most once: the first wins.
    std::map<BentoWidget, BentoCard*> byWidget;
    // The map points into `cards`, so that vector must not grow or shrink until the loop below has
    // moved the cards out.
    for (BentoCard& card : cards) byWidget.emplace(card.widget, &card);

    BentoSettlement result;
    result.onTheBoard.reserve(cards.size() + session.lastDrawn.size());
    result.session = std::move(session);
    for (BentoWidget widget : defaultWidgetOrder()) {
        const auto found = byWidget.find(widget);
        const bool momentary = followsTheMoment(widget);
        if (found != byWidget.end() && found->second->reading.scanReturned) {
            result.ledger.answered.insert(widget);
            result.ledger.applicable.insert(widget);
            if (momentary) result.session.decidedAbsent.erase(widget);
            // The widget is already noted as applicable, so it can still count as an arrival
            // although its card stays off the board.
            if (result.session.decidedAbsent.contains(widget)) continue;
            // Copy for the session first: the next line moves the card away.
            result.session.lastDrawn.insert_or_assign(widget, *found->second);
            result.onTheBoard.push_back(std::move(*found->second));
        } else if (found != byWidget.end()) {
            // Still waiting: drawn, but neither remembered nor counted as answered.
            result.onTheBoard.push_back(std::move(*found->second));
        } else {
            result.ledger.answered.insert(widget);
            if (momentary) {
                result.session.lastDrawn.erase(widget);
                result.session.decidedAbsent.insert(widget);
            } else if (const auto drawn = result.session.lastDrawn.find(widget); drawn != result.session.lastDrawn.end()) {
                result.onTheBoard.push_back(drawn->second);
            } else {
                result.session.decidedAbsent.insert(widget);
            }
        }
    }
    for (BentoWidget widget : result.ledger.applicable) {
        if (knownAtLaunch.answered.contains(widget) && !knownAtLaunch.applicable.contains(widget) &&
            !followsTheMoment(widget)) {
            result.ledger.arrivals.insert(widget);
        }
    }
    return result;
}

bool BentoSettlement::followsTheMoment(BentoWidget widget) { return widget == BentoWidget::speed; }

std::set<BentoWidget> BentoSettlement::presentWidgets(const std::vector<BentoCard>& cards,
                                                      const std::set<BentoWidget>& applicable) {
    std::set<BentoWidget> present = applicable;
    for (const BentoCard& card : cards) present.insert(card.widget);
    return present;
}

}  // namespace vantry
