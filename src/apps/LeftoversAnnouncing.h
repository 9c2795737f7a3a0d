#pragma once

#include "apps/UninstallReview.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class PreferenceDomain;

// One departed app a leftovers notice speaks about. `id` is its bundle path
// as the app ledger recorded it.
struct LeftoversSubject {
    std::string id;
    std::string name;
    std::optional<std::string> bundleID;
    std::int64_t bytes = 0;
    std::optional<std::vector<std::uint8_t>> iconPNG;
    // Its leftovers, each with the evidence and place the review needs.
    std::vector<UninstallItem> items;
    friend bool operator==(const LeftoversSubject&, const LeftoversSubject&) = default;
};

// What removed apps left behind, ready to show.
struct LeftoversOffer {
    std::string title;
    std::string body;
    std::int64_t bytes = 0;
    std::int64_t foundBytes = 0;
    std::optional<std::vector<std::uint8_t>> iconPNG;
    std::vector<LeftoversSubject> subjects;
    bool actionable = false;
    friend bool operator==(const LeftoversOffer&, const LeftoversOffer&) = default;

    // The review over the subjects: one departed app each (its id and name),
    // every subject's items in order, and `disposal`.
    UninstallReviewPlan reviewPlan(DisposalPreference disposal) const;
};

// The ask for Full Disk Access when leftovers are only partly readable.
struct LeftoversAccessOffer {
    std::string title;
    std::string body;
    std::string actLabel;
    std::string skipLabel;
    std::optional<std::vector<std::uint8_t>> iconPNG;
    std::vector<LeftoversSubject> subjects;
    friend bool operator==(const LeftoversAccessOffer&, const LeftoversAccessOffer&) = default;
};

// Something that can tell the user about leftovers. `shown` reports whether
// the announcement reached the user.
class LeftoversAnnouncing {
public:
    virtual ~LeftoversAnnouncing() = default;
    virtual void announce(const LeftoversOffer& offer, std::function<void(bool shown)> shown) = 0;
    virtual void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool shown)> shown) = 0;
    // These apps are back: take back what was said about them.
    virtual void withdraw(const std::set<std::string>& subjectIDs) = 0;
};

// How often Full Disk Access was asked for over leftovers, and whether the
// user waved the ask away for good: "vantry.leftovers.access.asked" and
// "vantry.leftovers.access.refused" of a defaults store.
struct LeftoversAccessAsking {
    std::int64_t made = 0;
    bool refused = false;
    friend bool operator==(const LeftoversAccessAsking&, const LeftoversAccessAsking&) = default;

    static LeftoversAccessAsking read(const PreferenceDomain& store);
    void write(PreferenceDomain& store) const;
};

}  // namespace vantry
