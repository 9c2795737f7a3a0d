#pragma once

#include "apps/LeftoversAnnouncing.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vantry {

// The announcers in their order of preference: a notice goes to the first
// member, and on to the next only when that one did not show it, so at most
// one member shows it; the caller learns whether one did. A withdrawal goes
// to every member. A chain still waiting on a member when the announcers are
// gone ends without answering. Main thread.
class LeftoversAnnouncers final : public LeftoversAnnouncing {
public:
    explicit LeftoversAnnouncers(std::vector<LeftoversAnnouncing*> members = {});

    // Puts a member at `index` (at the end when past it); a null or repeated member is ignored.
    void insert(std::size_t index, LeftoversAnnouncing* member);
    const std::vector<LeftoversAnnouncing*>& members() const { return members_; }

    void announce(const LeftoversOffer& offer, std::function<void(bool shown)> shown) override;
    void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool shown)> shown) override;
    void withdraw(const std::set<std::string>& subjectIDs) override;

private:
    template <typename Message>
    void chain(std::size_t index, Message message,
               void (LeftoversAnnouncing::*operation)(const Message&, std::function<void(bool)>),
               std::function<void(bool)> shown);

    std::vector<LeftoversAnnouncing*> members_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Shows nothing; keeps what it was given and answers `presenting`.
class NoLeftoversAnnouncement final : public LeftoversAnnouncing {
public:
    explicit NoLeftoversAnnouncement(bool presenting = false) : presenting(presenting) {}

    void announce(const LeftoversOffer& offer, std::function<void(bool shown)> shown) override;
    void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool shown)> shown) override;
    void withdraw(const std::set<std::string>& subjectIDs) override;

    bool presenting;
    std::vector<LeftoversOffer> offers;
    std::vector<LeftoversAccessOffer> accessOffers;
    std::vector<std::set<std::string>> withdrawn;
};

}  // namespace vantry
