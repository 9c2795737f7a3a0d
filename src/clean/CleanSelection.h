#pragma once

#include "clean/CleanFinding.h"

#include <unordered_set>
#include <string>
#include <vector>

namespace vantry {

// How a target's findings start in a review: never selectable (purgeable
// space, which only reports), unticked until the user ticks them (the user's
// own files), or ticked until the user unticks them (everything else).
enum class CleanTickClass { reportOnly, optIn, tickedByDefault };

CleanTickClass tickClass(CleanTarget target);
// A finding's: its target's, except that a folder holding files the user
// wrote waits for the user's tick.
CleanTickClass tickClass(const CleanFinding& finding);

// The user's ticks, kept as exceptions to the suggested selection, so a
// fresh selection is the suggestion. Ids of findings no longer shown may
// stay in the sets; they change nothing.
struct CleanSelection {
    // Hashed: a review of a hundred thousand rows looks every one up at once.
    std::unordered_set<std::string> unticked;  // ticked-by-default findings the user unticked
    std::unordered_set<std::string> optedIn;   // opt-in findings the user ticked

    static bool isSelectable(const CleanFinding& finding);
    bool isTicked(const CleanFinding& finding) const;
    // The same for a finding of this tick class whose id is already at hand.
    bool isTicked(CleanTickClass kind, const std::string& id) const;
    // A report-only finding never changes.
    void toggle(const CleanFinding& finding);
    // Toggles each finding whose tick differs from the wanted one, in order.
    void setTicked(const std::vector<CleanFinding>& findings, bool ticked);
    // The suggested selection again.
    void reset();
    // The ticked findings, in their given order.
    std::vector<CleanFinding> tickedFindings(const std::vector<CleanFinding>& findings) const;

    friend bool operator==(const CleanSelection&, const CleanSelection&) = default;
};

}  // namespace vantry
