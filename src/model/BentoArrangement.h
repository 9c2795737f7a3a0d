#pragma once

#include "model/BentoWidget.h"
#include "model/MetricDomain.h"

#include <optional>
#include <set>
#include <vector>

namespace vantry {

// What is known about widgets: which answered with a reading and which apply
// to this machine.
struct BentoWidgetRecord {
    std::set<BentoWidget> answered;
    std::set<BentoWidget> applicable;
    friend bool operator==(const BentoWidgetRecord&, const BentoWidgetRecord&) = default;
};

// What the board produces each time it settles which widgets it shows.
struct BentoSettlementLedger {
    std::set<BentoWidget> answered;
    std::set<BentoWidget> applicable;
    std::set<BentoWidget> arrivals;
};

// All widgets in declaration order: the default board order.
std::vector<BentoWidget> defaultWidgetOrder();

// The order with every `a` removed and `a` put just before the first `b`
// (just after it when `after`); unchanged when a == b or either is missing.
std::vector<BentoWidget> movedOrder(const std::vector<BentoWidget>& order, BentoWidget a, bool after, BentoWidget b);

// Carries an arrangement of the older metric cards over to the board.
struct CardArrangementCarryOver {
    std::vector<BentoWidget> order;
    std::set<BentoWidget> hidden;
    std::set<BentoWidget> arrivals;
};
CardArrangementCarryOver fromCardArrangement(const std::vector<MetricDomain>& cardOrder,
                                             const std::optional<std::set<MetricDomain>>& hiddenCards);

// The metric cards' default order and hidden set.
std::vector<MetricDomain> defaultCardOrder();
std::set<MetricDomain> defaultHiddenCards();

}  // namespace vantry
