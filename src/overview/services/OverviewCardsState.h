#pragma once

#include "model/MetricDomain.h"
#include "model/OverviewArrangement.h"

#include <QObject>

#include <set>
#include <vector>

namespace vantry {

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

    const OverviewArrangement& arrangement() const { return arrangement_; }
    // Notifies when an observed field differs; the plain records are taken as given.
    void setArrangement(OverviewArrangement arrangement);

    bool editing() const { return editing_; }
    void setEditing(bool editing);

signals:
    void cardsChanged();
    void arrangementChanged();
    void editingChanged();

private:
    std::vector<MetricDomain> order_ = defaultOrder();
    std::set<MetricDomain> hidden_ = defaultHidden();
    OverviewArrangement arrangement_;
    bool editing_ = false;
};

}  // namespace vantry
