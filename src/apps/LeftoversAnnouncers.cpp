#include "apps/LeftoversAnnouncers.h"

#include <algorithm>

namespace vantry {

LeftoversAnnouncers::LeftoversAnnouncers(std::vector<LeftoversAnnouncing*> members) {
    for (auto* member : members) insert(members_.size(), member);
}

void LeftoversAnnouncers::insert(std::size_t index, LeftoversAnnouncing* member) {
    if (!member || member == this || std::ranges::find(members_, member) != members_.end()) return;
    members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(std::min(index, members_.size())), member);
}

template <typename Message>
void LeftoversAnnouncers::chain(std::size_t index, Message message,
                                void (LeftoversAnnouncing::*operation)(const Message&, std::function<void(bool)>),
                                std::function<void(bool)> shown) {
    if (index >= members_.size()) {
        if (shown) shown(false);
        return;
    }
    LeftoversAnnouncing* member = members_[index];
    std::weak_ptr<int> alive = alive_;
    // The member may answer later; the chain goes on from its answer.
    (member->*operation)(message, [this, alive, index, message, operation, shown](bool memberShown) mutable {
        if (memberShown) {
            if (shown) shown(true);
            return;
        }
        if (alive.expired()) return;
        chain(index + 1, std::move(message), operation, std::move(shown));
    });
}

void LeftoversAnnouncers::announce(const LeftoversOffer& offer, std::function<void(bool)> shown) {
    chain<LeftoversOffer>(0, offer, &LeftoversAnnouncing::announce, std::move(shown));
}

void LeftoversAnnouncers::askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool)> shown) {
    chain<LeftoversAccessOffer>(0, offer, &LeftoversAnnouncing::askForAccess, std::move(shown));
}

void LeftoversAnnouncers::withdraw(const std::set<std::string>& subjectIDs) {
    for (auto* member : members_) member->withdraw(subjectIDs);
}

void NoLeftoversAnnouncement::announce(const LeftoversOffer& offer, std::function<void(bool)> shown) {
    offers.push_back(offer);
    if (shown) shown(presenting);
}

void NoLeftoversAnnouncement::askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool)> shown) {
    accessOffers.push_back(offer);
    if (shown) shown(presenting);
}

void NoLeftoversAnnouncement::withdraw(const std::set<std::string>& subjectIDs) { withdrawn.push_back(subjectIDs); }

}  // namespace vantry
