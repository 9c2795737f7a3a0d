#include "clean/CleanReviewWording.h"

#include "base/CountWording.h"
#include "clean/CleanWording.h"
#include "files/DiskFormat.h"
#include "processes/ScanDurationEstimate.h"
#include "ui/ConjunctionList.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <variant>
#include <utility>

namespace vantry::CleanReviewWording {

std::string size(std::int64_t bytes) { return byteCountFormatter().string(bytes); }

// MARK: Footer

std::string footerHeadline(const CleanPlan& plan) {
    return formatCountMessage("{count, number, integer} selected", plan.itemCount);
}

std::optional<std::string> footerDetail(const CleanPlan& plan) {
    if (plan.itemCount == 0) return std::nullopt;
    if (plan.permanentBytes > 0 && plan.trashBytes > 0)
        return size(plan.permanentBytes) + " gone for good, " + size(plan.trashBytes) + " to the Trash";
    if (plan.trashBytes < 1) return "Gone for good.";
    return "Moves to the Trash. Undo anytime.";
}

std::string footerCommitLabel(const CleanPlan& plan) {
    if (plan.itemCount == 0) return "Clean";
    return "Clean " + size(plan.permanentBytes + plan.trashBytes);
}

// MARK: Reveal header

FoundBytes FoundBytes::of(const std::vector<CleanFinding>& findings) {
    FoundBytes found;
    for (const auto& finding : findings) {
        switch (laneOf(finding)) {
            case CleanDisposal::permanent:
                (finding.target == CleanTarget::trash ? found.inTrash : found.permanent) += finding.bytes;
                break;
            case CleanDisposal::trash: found.trash += finding.bytes; break;
            case CleanDisposal::reportOnly: break;
        }
    }
    return found;
}

PickedLine pickedLine(const CleanPlan& plan, std::int64_t foundBytes) {
    if (plan.itemCount == 0)
        return {"Nothing is ticked, so there is nothing to clean yet. Tick what you want to go.", true};
    const std::int64_t ticked = plan.permanentBytes + plan.trashBytes;
    if (ticked >= foundBytes) return {"All of it is ticked, and that is what the Clean button below will remove.", false};
    return {"You have ticked " + size(ticked) + " of it.", false};
}

std::vector<CapacitySegment> diskSegments(const FoundBytes& found, std::int64_t diskCapacityBytes) {
    std::vector<CapacitySegment> segments;
    // A lane that holds at least one byte, its size beside its words.
    auto lane = [&](const char* id, const char* label, std::int64_t bytes, Color fill) {
        if (bytes < 1) return;
        segments.push_back({.id = id,
                            .label = label,
                            .weight = static_cast<double>(bytes),
                            .value = size(bytes),
                            .fill = fill,
                            .emphasised = true});
    };
    lane("permanent", "clutter your computer rebuilds by itself", found.permanent, tokens::brand2);
    lane("inTrash", "in the Trash", found.inTrash, tokens::teal);
    lane("trash", "your own files, moved to the Trash", found.trash, tokens::greenAccent);
    const std::int64_t rest = std::max<std::int64_t>(diskCapacityBytes - found.total(), 0);
    segments.push_back({.id = "rest",
                        .label = "everything else on this computer",
                        .weight = static_cast<double>(rest),
                        .value = "",
                        .fill = tokens::surfaceFill});
    return segments;
}

std::string diskBarDescription(const std::vector<CapacitySegment>& segments) {
    std::vector<std::string> items;
    for (const auto& segment : segments) {
        if (!segment.value.empty()) items.push_back(segment.label + " " + segment.value);
    }
    return formatConjunctionList(items);
}

std::string foundAccessibilityLabel(std::int64_t foundBytes) {
    return "Vantry found " + size(foundBytes) + " it can clean up.";
}

bool showsDiskCard(std::int64_t foundBytes, std::int64_t diskCapacityBytes) { return foundBytes < diskCapacityBytes; }

std::string comparisonSentence(const CleanComparison& comparison, const std::string& locale) {
    struct Visitor {
        const std::string& locale;
        std::string operator()(const CleanComparison::PercentOfThisMac& value) const {
            return "That's " + std::to_string(value.percent) + "% of this entire computer.";
        }
        std::string operator()(const CleanComparison::Photos& value) const {
            return "Room for about " + formatNumber(static_cast<double>(value.count), 0, locale) + " photos.";
        }
        std::string operator()(const CleanComparison::FitsPendingUpdate&) const {
            return "Enough room to finally install the system update.";
        }
    };
    return std::visit(Visitor{locale}, comparison.value);
}

// MARK: Cards

std::string itemCount(int count) {
    return formatCountMessage("{count, plural, one {# item} other {# items}}", count);
}

std::string showAllLabel(const CleanRowWindow& window, bool showingAll) {
    if (showingAll) return "Show fewer";
    return "Show " + std::to_string(window.hiddenCount) + " more";
}

// MARK: Review notes

std::optional<std::string> filterEmptyText(bool hasQuery, CleanLaneScope lane) {
    if (hasQuery) return "Nothing on this page matches what you typed.";
    if (lane == CleanLaneScope::all) return std::nullopt;
    return "Nothing here matches the " + title(lane) + " filter. Choose Everything to see it all again.";
}

std::optional<std::string> unfinishedLookNote(const std::vector<CleanTarget>& incomplete) {
    if (incomplete.empty()) return std::nullopt;
    std::vector<std::string> titles;
    titles.reserve(incomplete.size());
    for (CleanTarget target : incomplete) titles.push_back(plainTitle(target));
    return "Couldn't finish looking at: " + formatConjunctionList(titles) +
           ". Nothing from an unfinished look is shown.";
}

// MARK: Look and cleaning stages

std::string lookReassurance(bool fullDiskAccessMissing) {
    if (fullDiskAccessMissing) {
        return "Looking never removes anything. Skip the step above and Vantry checks everything it can reach, then "
               "tells you plainly what it couldn't.";
    }
    return "Vantry finds them, explains each one in plain words, and you decide what goes. Looking never removes "
           "anything.";
}

std::optional<std::string> filesRead(int count, const std::string& locale) {
    if (count < 2) return std::nullopt;
    return formatNumber(static_cast<double>(count), 0, locale) + " files read";
}

WorkingReadoutsModel lookReadouts(const std::optional<CleanScanProgress>& progress, std::function<void()> stop,
                                  const std::string& locale) {
    WorkingReadoutsModel model;
    const std::int64_t found = progress ? progress->foundBytes : 0;
    auto [number, unit] = splitByteCount(found);
    model.heroValue = std::move(number);
    model.heroUnit = std::move(unit);
    model.heroNumber = static_cast<double>(found);
    model.heroTrailing = "of space found so far.";
    if (progress) {
        if (progress->currentCrumbs) {
            model.place = WorkingPlace{*progress->currentCrumbs, progress->currentFile, progress->scanFraction,
                                       progress->openTargets > 0};
        }
        model.placeFooterLeading = filesRead(progress->filesSeen, locale);
        const auto left = ScanDurationWording::text(progress->secondsRemaining);
        model.placeFooterTrailing = left ? left->english() : std::string("First look on this computer");
    }
    model.stopTitle = "Stop";
    model.onStop = std::move(stop);
    return model;
}

std::string cleaningDetail(int cleaned, int total) {
    return std::to_string(cleaned) + " of " + std::to_string(total) + " done";
}

double cleaningFraction(int cleaned, int total) {
    if (total < 1) return 0;
    return static_cast<double>(cleaned) / static_cast<double>(total);
}

}  // namespace vantry::CleanReviewWording
