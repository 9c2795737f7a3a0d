#include "overview/services/OverviewCardsState.h"

#include "base/services/StateFields.h"

namespace vantry {

namespace {

bool observedFieldsDiffer(const OverviewArrangement& a, const OverviewArrangement& b) {
    return a.widgetOrder != b.widgetOrder || a.widgetsHidden != b.widgetsHidden || a.widgetSize != b.widgetSize ||
           a.widgetGround != b.widgetGround || a.widgetArrivals != b.widgetArrivals;
}

}  // namespace

OverviewCardsState::OverviewCardsState(QObject* parent) : QObject(parent) {}

std::vector<MetricDomain> OverviewCardsState::defaultOrder() { return defaultCardOrder(); }

std::set<MetricDomain> OverviewCardsState::defaultHidden() { return defaultHiddenCards(); }

void OverviewCardsState::setOrder(std::vector<MetricDomain> order) {
    if (assignIfChanged(order_, std::move(order))) emit cardsChanged();
}

void OverviewCardsState::setHidden(std::set<MetricDomain> hidden) {
    if (assignIfChanged(hidden_, std::move(hidden))) emit cardsChanged();
}

void OverviewCardsState::setArrangement(OverviewArrangement arrangement) {
    bool notify = observedFieldsDiffer(arrangement_, arrangement);
    arrangement_ = std::move(arrangement);
    if (notify) emit arrangementChanged();
}

void OverviewCardsState::setEditing(bool editing) {
    if (assignIfChanged(editing_, editing)) emit editingChanged();
}

}  // namespace vantry
