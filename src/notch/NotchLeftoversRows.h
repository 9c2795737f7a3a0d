#pragma once

#include "apps/FootprintSurfaceCategory.h"
#include "apps/NotchLeftoversMove.h"
#include "apps/UninstallReview.h"
#include "apps/UninstallSelection.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The leftovers of one app in one kind of place, as the panel lists them.
// Only sure items (UninstallItem::isRemovable) become rows; the rest wait
// for a closer look in the full review.
struct NotchLeftoversRow {
    std::string appID;
    std::string appName;
    FootprintCategory category = FootprintCategory::other;
    std::vector<std::string> paths;
    std::int64_t bytes = 0;
    friend bool operator==(const NotchLeftoversRow&, const NotchLeftoversRow&) = default;

    // The app's id, U+001F, the category's raw value.
    std::string id() const;
    // One row per category in first-seen order, then larger first, equal
    // sizes in the category's declaration order.
    static std::vector<NotchLeftoversRow> rows(const UninstallApp& app, const std::vector<UninstallItem>& items);
};

// The rows of one app.
struct NotchLeftoversGroup {
    std::string appID;
    std::string appName;
    std::vector<NotchLeftoversRow> rows;
    friend bool operator==(const NotchLeftoversGroup&, const NotchLeftoversGroup&) = default;

    std::vector<std::string> paths() const;
    std::int64_t total() const;
    // Apps without rows get none; larger totals first, then names by plain
    // comparison, then plan order. Derived afresh on every call.
    static std::vector<NotchLeftoversGroup> groups(const std::vector<UninstallApp>& apps,
                                                   const std::vector<UninstallItem>& items);
};

enum class NotchLeftoversCoverage { none, some, all };

// How much of `paths` is selected; a path listed twice counts twice.
NotchLeftoversCoverage notchCoverage(const std::vector<std::string>& paths, const std::set<std::string>& selected);

// Ticks every path of the row (group) unless all are ticked, then unticks
// them; only paths of chosen apps change.
void toggleNotchPaths(const std::vector<std::string>& paths, const UninstallReviewPlan& plan,
                      UninstallSelection& selection);

namespace NotchLeftovers {

// What the panel moves: the ticked paths of the rows it shows, per chosen
// app. A ticked item that needs a closer look is never part of it.
NotchLeftoversCommit commit(const UninstallReviewPlan& plan, const UninstallSelection& selection);
// The commit worded as an uninstall of its apps.
UninstallCommit summary(const UninstallReviewPlan& plan, const UninstallSelection& selection);
// The plan's items that need a closer look.
UninstallSelection::Kept heldBack(const std::vector<UninstallItem>& items);

}  // namespace NotchLeftovers

// Whether the pointer holds the panel open. `latches` is fixed when the
// value is made: once latched, a card stays open after the pointer leaves.
struct NotchEngagement {
    bool pointerInside = false;
    bool latched = false;
    bool latches = false;
    friend bool operator==(const NotchEngagement&, const NotchEngagement&) = default;

    bool open() const { return pointerInside || latched; }
    void pointer(bool inside);
};

}  // namespace vantry
