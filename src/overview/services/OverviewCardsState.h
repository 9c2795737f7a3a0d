#pragma once

#include "base/Dates.h"
#include "model/MetricDomain.h"
#include "model/OverviewArrangement.h"
#include "overview/BentoSettlement.h"
#include "ui/ActReceipt.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vantry {

// A receipt of an action and when it was stamped on a widget.
struct DatedReceipt {
    ActReceipt receipt;
    Date at{};
    friend bool operator==(const DatedReceipt&, const DatedReceipt&) = default;
};

// How the overview board is arranged: the older metric cards' order and
// hidden set, the widget arrangement, and whether the user is arranging it.
// Main thread only. Observed fields notify only on a change; the settlement
// records (`decidedAbsent`, `widgetsKnownAtLaunch`, `widgetsKnown`) are
// written without notifying.
class OverviewCardsState : public QObject {
    Q_OBJECT
public:
    explicit OverviewCardsState(QObject* parent = nullptr);

    static std::vector<MetricDomain> defaultOrder();
    static std::set<MetricDomain> defaultHidden();

    const std::vector<MetricDomain>& order() const { return order_; }
    void setOrder(std::vector<MetricDomain> order);
    const std::set<MetricDomain>& hidden() const { return hidden_; }
    void setHidden(std::set<MetricDomain> hidden);

    // The user's changes: stored and written to the defaults at once.
    void changeOrder(std::vector<MetricDomain> order);
    void changeHidden(std::set<MetricDomain> hidden);

    // The latest receipt stamped on each widget; never stored.
    const std::map<BentoWidget, DatedReceipt>& receipts() const { return receipts_; }
    // Replaces the widget's receipt; always notifies.
    void stamp(ActReceipt receipt, BentoWidget widget, Date at);
    // The widget's receipt while less than 90 s old (a stamp dated after
    // `now` counts as fresh); nothing otherwise.
    std::optional<ActReceipt> freshReceipt(BentoWidget widget, Date now) const;
    // When the freshest receipt goes stale, for a wake-up; nothing when none is fresh.
    std::optional<Date> nextReceiptExpiry(Date now) const;
    static constexpr double kReceiptFreshness = 90;

    // Every widget in its place, none hidden, no chosen size or ground.
    bool isUntouched() const;

    // The board's memory for this run (the last cards drawn, the widgets
    // decided absent); written without notifying, never stored.
    BentoSession bentoSession() const { return {lastDrawn_, arrangement_.decidedAbsent}; }
    void setBentoSession(BentoSession session);
    // The session moved out, for a refresh that settles the board and sets
    // it back at once (it holds a copy of every card drawn).
    BentoSession takeBentoSession() {
        return {std::exchange(lastDrawn_, {}), std::exchange(arrangement_.decidedAbsent, {})};
    }

    const OverviewArrangement& arrangement() const { return arrangement_; }
    // Notifies when an observed field differs; the plain records are taken as given.
    void setArrangement(OverviewArrangement arrangement);

    bool editing() const { return editing_; }
    void setEditing(bool editing);

signals:
    void cardsChanged();
    void arrangementChanged();
    void editingChanged();
    void receiptsChanged();

private:
    std::vector<MetricDomain> order_ = defaultOrder();
    std::set<MetricDomain> hidden_ = defaultHidden();
    std::map<BentoWidget, DatedReceipt> receipts_;
    std::map<BentoWidget, BentoCard> lastDrawn_;
    OverviewArrangement arrangement_;
    bool editing_ = false;
};

}  // namespace vantry
