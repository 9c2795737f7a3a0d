#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "base/SchedulerTimers.h"
#include "platform/Log.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vantry {

class LeftoversState;

// What the page-reading gate is made from.
struct LeftoversPageOffersParts {
    // The Leftovers page's reading, and a look that brings it up to date.
    // None: offers go on as made.
    LeftoversState* page = nullptr;
    std::function<void()> lookForLeftovers;
    // Where the offer goes once judged: the panel at the top of the screen,
    // then the notification. Required; outlives the gate.
    LeftoversAnnouncing* next = nullptr;
    // The event loop's when left empty.
    std::shared_ptr<SchedulerTimers> timers;
    // Whether removals delete for good (the offer's words say so).
    std::function<bool()> removalPermanent;
};

// Every surface that announces what departed apps left says only what the
// Leftovers page offers at that moment (decision 34): an offer asks the
// page to look, waits for that look, and goes on to `next` as the page
// reads it then (asThePageOffers), worded over what the page offers
// (NotchAnnouncement::panelOffer), so the panel and the notification that
// stands in for it speak of the same rows and bytes; an offer of nothing
// the page offers reaches no one. A newer offer takes the place of
// one still waiting (the waiting one reached no one); an app back on the
// computer before the look ends is never offered. The ask for folder access
// and withdrawals go on as they are. Main thread.
class LeftoversPageOffers : public QObject, public LeftoversAnnouncing {
    Q_OBJECT
public:
    explicit LeftoversPageOffers(LeftoversPageOffersParts parts, QObject* parent = nullptr);
    ~LeftoversPageOffers() override;

    void announce(const LeftoversOffer& offer, std::function<void(bool shown)> shown) override;
    void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool shown)> shown) override;
    void withdraw(const std::set<std::string>& subjectIDs) override;

    bool waiting() const { return pending_.has_value(); }

private:
    struct Pending {
        LeftoversOffer offer;
        std::function<void(bool)> shown;
    };
    void pageChanged();
    void offerAsThePageReads();

    LeftoversPageOffersParts parts_;
    Log log_{"com.dunmarrow.vantry", "leftover"};
    std::optional<Pending> pending_;
    // The look ended: its reading is published in the same turn, so the
    // offer goes on at the next.
    SchedulerTimers::Handle lookEnded_ = 0;
};

}  // namespace vantry
