#include "notch/services/LeftoversPageOffers.h"

#include "base/services/EventLoopTimers.h"
#include "leftovers/services/LeftoversState.h"
#include "notch/NotchAnnouncement.h"
#include "notch/NotchPageReading.h"

#include <algorithm>

namespace vantry {

LeftoversPageOffers::LeftoversPageOffers(LeftoversPageOffersParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    if (!parts_.timers) parts_.timers = std::make_shared<EventLoopTimers>();
    if (parts_.page) connect(parts_.page, &LeftoversState::leftoversChanged, this, &LeftoversPageOffers::pageChanged);
}

LeftoversPageOffers::~LeftoversPageOffers() {
    if (lookEnded_ != 0) parts_.timers->cancel(lookEnded_);
}

void LeftoversPageOffers::announce(const LeftoversOffer& offer, std::function<void(bool)> shown) {
    if (!parts_.page) {
        parts_.next->announce(offer, std::move(shown));
        return;
    }
    if (pending_ && pending_->shown) pending_->shown(false);
    pending_ = Pending{offer, std::move(shown)};
    if (parts_.lookForLeftovers) parts_.lookForLeftovers();
    if (parts_.page->leftoverScanning()) {
        log_.notice("the offer waits for the Leftovers page's look");
        return;
    }
    offerAsThePageReads();
}

void LeftoversPageOffers::pageChanged() {
    if (!pending_ || parts_.page->leftoverScanning() || lookEnded_ != 0) return;
    lookEnded_ = parts_.timers->startOnce(0, [this] {
        lookEnded_ = 0;
        offerAsThePageReads();
    });
}

// The look ended (or none could start): the offer goes on as the page reads it now.
void LeftoversPageOffers::offerAsThePageReads() {
    if (!pending_) return;
    Pending pending = std::move(*pending_);
    pending_.reset();
    const auto& reading = parts_.page->leftoverScan();
    const LeftoversOffer judged = asThePageOffers(pending.offer, reading ? *reading : LeftoverScan{});
    const bool offersAny = std::ranges::any_of(judged.subjects, [](const LeftoversSubject& subject) {
        return std::ranges::any_of(subject.items, [](const UninstallItem& item) { return item.guardReason.empty(); });
    });
    if (!offersAny) {
        log_.notice("no offer \u2014 the Leftovers page offers none of what the departed app left");
        if (pending.shown) pending.shown(false);
        return;
    }
    const bool permanent = parts_.removalPermanent && parts_.removalPermanent();
    parts_.next->announce(
        NotchAnnouncement::panelOffer(judged, permanent ? DisposalPreference::permanent : DisposalPreference::trash),
        std::move(pending.shown));
}

void LeftoversPageOffers::askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool)> shown) {
    parts_.next->askForAccess(offer, std::move(shown));
}

void LeftoversPageOffers::withdraw(const std::set<std::string>& subjectIDs) {
    if (pending_ && std::ranges::any_of(pending_->offer.subjects, [&](const LeftoversSubject& subject) {
            return subjectIDs.contains(subject.id);
        })) {
        Pending dropped = std::move(*pending_);
        pending_.reset();
        if (dropped.shown) dropped.shown(false);
        log_.notice("no offer \u2014 the app it was about is back on this computer");
    }
    parts_.next->withdraw(subjectIDs);
}

}  // namespace vantry
