#pragma once

#include "monitoring/ListingPace.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace vantry {

// Starts the listings that changes ask for at the pace of a `ListingPace`:
// at once, or once the pace allows, one listing for every change that
// waited. Main thread.
class PacedListings : public QObject {
    Q_OBJECT
public:
    // `clock`: seconds on a clock that only moves forward; `list` starts a listing.
    PacedListings(ListingPace pace, std::function<double()> clock, std::function<void()> list,
                  QObject* parent = nullptr);

    // A change asks for a listing.
    void ask();
    // A listing begins, whoever asked for it: it reads every change that
    // waited. Returns when, for `ended`.
    double began();
    void ended(double beganAt);

    bool waiting() const { return wait_.isActive(); }

private:
    ListingPace pace_;
    std::function<double()> clock_;
    std::function<void()> list_;
    QTimer wait_;
};

}  // namespace vantry
