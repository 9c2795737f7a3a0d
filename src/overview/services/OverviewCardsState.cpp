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

void OverviewCardsState::changeOrder(std::vector<MetricDomain> order) {
    setOrder(std::move(order));
    OverviewArrangementStore::saveCardOrder(order_);
}

void OverviewCardsState::changeHidden(std::set<MetricDomain> hidden) {
    setHidden(std::move(hidden));
    OverviewArrangementStore::saveCardsHidden(hidden_);
}

void OverviewCardsState::stamp(ActReceipt receipt, BentoWidget widget, Date at) {
    receipts_[widget] = DatedReceipt{std::move(receipt), at};
    emit receiptsChanged();
}

std::optional<ActReceipt> OverviewCardsState::freshReceipt(BentoWidget widget, Date now) const {
    const auto found = receipts_.find(widget);
    if (found == receipts_.end()) return std::nullopt;
    if (std::chrono::duration<double>(now - found->second.at).count() < kReceiptFreshness) {
        return found->second.receipt;
    }
    return std::nullopt;
}

std::optional<Date> OverviewCardsState::nextReceiptExpiry(Date now) const {
    std::optional<Date> soonest;
    for (const auto& [widget, dated] : receipts_) {
        const Date expiry =
            dated.at + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(kReceiptFreshness));
        if (expiry <= now) continue;
        if (!soonest || expiry < *soonest) soonest = expiry;
    }
    return soonest;
}

void OverviewCardsState::setBentoSession(BentoSession session) {
    lastDrawn_ = std::move(session.lastDrawn);
    arrangement_.decidedAbsent = std::move(session.decidedAbsent);
}

bool OverviewCardsState::isUntouched() const {
    return arrangement_.widgetOrder == defaultWidgetOrder() && arrangement_.widgetsHidden.empty() &&
           arrangement_.widgetSize.empty() && arrangement_.widgetGround.empty();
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
