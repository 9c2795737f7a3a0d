#pragma once

#include "clean/CleanComparison.h"
#include "clean/CleanLaneScope.h"
#include "clean/CleanPlan.h"
#include "clean/CleanRowWindow.h"
#include "clean/CleanScanProgress.h"
#include "clean/CleanScanSnapshot.h"
#include "removal/CleanTarget.h"
#include "ui/CapacitySegment.h"
#include "ui/ValueFormatting.h"
#include "ui/WorkingReadoutsModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The words and figures of the Clean page, worked out from its state alone
// so every rule can be checked without a view. Texts are the English ones,
// which are also the keys a translation looks up; sizes are file-style byte
// counts with zero spelled out.
namespace CleanReviewWording {

// A size by the one byte rule: "0 bytes", "532 bytes", "1.2 GB".
std::string size(std::int64_t bytes);

// MARK: Footer
// "1 selected" / "<n> selected".
std::string footerHeadline(const CleanPlan& plan);
// Where the ticked findings go; none with nothing ticked.
std::optional<std::string> footerDetail(const CleanPlan& plan);
// "Clean", or "Clean <both lanes' size>" once something is ticked.
std::string footerCommitLabel(const CleanPlan& plan);

// MARK: Reveal header
// What the look found that can go, split by lane. The Trash's own items go
// for good but are the user's files, not clutter the computer rebuilds, so
// they count apart. Report-only findings (purgeable space) count nowhere.
struct FoundBytes {
    std::int64_t permanent = 0;
    std::int64_t trash = 0;
    std::int64_t inTrash = 0;
    std::int64_t total() const { return permanent + trash + inTrash; }
    static FoundBytes of(const std::vector<CleanFinding>& findings);
    friend bool operator==(const FoundBytes&, const FoundBytes&) = default;
};

// The picked line under the headline and whether it reads as a warning.
struct PickedLine {
    std::string text;
    bool isWarning = false;
    friend bool operator==(const PickedLine&, const PickedLine&) = default;
};
PickedLine pickedLine(const CleanPlan& plan, std::int64_t foundBytes);

// The disk bar's parts: what goes for good, what is in the Trash already,
// what goes to the Trash (each only when at least one byte), and the rest of
// the disk (never below 0).
std::vector<CapacitySegment> diskSegments(const FoundBytes& found, std::int64_t diskCapacityBytes);
// The bar as read aloud: the segments that carry a value, "<label> <value>",
// joined as an "and" list.
std::string diskBarDescription(const std::vector<CapacitySegment>& segments);
// "Vantry found <size> it can clean up."
std::string foundAccessibilityLabel(std::int64_t foundBytes);
// Whether the disk card shows: the find is strictly smaller than the disk.
bool showsDiskCard(std::int64_t foundBytes, std::int64_t diskCapacityBytes);

// One comparison as a sentence.
std::string comparisonSentence(const CleanComparison& comparison, const std::string& locale = currentLocale());

// MARK: Cards
// "1 item" / "<n> items".
std::string itemCount(int count);
// "Show fewer" while all show, else "Show <n> more".
std::string showAllLabel(const CleanRowWindow& window, bool showingAll);

// MARK: Review notes
// The text under an emptied review, by the query and then the lane; none
// when nothing narrows the review.
std::optional<std::string> filterEmptyText(bool hasQuery, CleanLaneScope lane);
// "Couldn't finish looking at: <titles>. Nothing from an unfinished look is
// shown."; none without incomplete targets.
std::optional<std::string> unfinishedLookNote(const std::vector<CleanTarget>& incomplete);

// MARK: Look and cleaning stages
// The launch face's reassurance, by whether Full Disk Access is missing.
std::string lookReassurance(bool fullDiskAccessMissing);
// The readouts of a running look.
WorkingReadoutsModel lookReadouts(const std::optional<CleanScanProgress>& progress, std::function<void()> stop,
                                  const std::string& locale = currentLocale());
// "<n> files read" from 2 on; none below.
std::optional<std::string> filesRead(int count, const std::string& locale = currentLocale());
// "<cleaned> of <total> done".
std::string cleaningDetail(int cleaned, int total);
// cleaned / total, 0 while the total is below 1.
double cleaningFraction(int cleaned, int total);

}  // namespace CleanReviewWording

}  // namespace vantry
