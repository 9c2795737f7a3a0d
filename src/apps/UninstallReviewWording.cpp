#include "apps/UninstallReviewWording.h"

#include "base/ByteUnits.h"
#include "removal/DepartureSums.h"

#include "apps/FootprintSurfaceCategory.h"
#include "apps/OwnerRemoval.h"
#include "base/CountWording.h"
#include "base/Outcome.h"
#include "ui/ByteCountFormatter.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <map>

namespace vantry {

namespace {

constexpr const char* kDot = " \u00B7 ";

std::string count(const std::string& pattern, std::int64_t n) { return formatCountMessage(pattern, n); }
std::string num(std::int64_t n) { return std::to_string(n); }


}  // namespace

std::set<std::string> packagedAppIDs(const std::vector<InstalledApp>& apps) {
    std::set<std::string> ids;
    for (const auto& app : apps) {
        if (OwnerRemoval::isPackaged(app)) ids.insert(app.id);
    }
    return ids;
}

namespace {

// A packaged app leaves through its owner, for good, as a cask does.
std::vector<UninstallApp> ownedAsCasks(std::vector<UninstallApp> apps, const std::set<std::string>& packaged) {
    for (auto& app : apps) {
        if (packaged.contains(app.id) && !app.isDeparted) app.isCask = true;
    }
    return apps;
}

}  // namespace

UninstallCommit uninstallCommit(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                                const std::set<std::string>& packaged) {
    return uninstallCommit(plan, selection, packaged, selection.tally(plan));
}

UninstallCommit uninstallCommit(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                                const std::set<std::string>& packaged, const UninstallSelection::Tally& tally) {
    const auto apps = selection.selectedApps(plan.apps);
    std::int64_t bytes = 0;
    for (const auto& app : apps) bytes += tally.app(app.id).selectedBytes;
    return UninstallCommit::make(ownedAsCasks(apps, packaged), plan.disposal, bytes);
}

std::vector<UninstallApp> permanentlyRemovedApps(const UninstallReviewPlan& plan, const std::set<std::string>& packaged) {
    // Only the apps and the disposal decide: the leftovers stay out of the copy.
    const UninstallReviewPlan owned{ownedAsCasks(plan.apps, packaged), {}, plan.disposal};
    return owned.permanentlyRemovedApps();
}

bool runFinished(const UninstallRun& run) {
    return !run.order.empty() && run.finishedCount() == static_cast<int>(run.order.size());
}

UninstallModalFigures UninstallModalFigures::of(const UninstallReviewPlan& plan, int reviewAppCount, int scannedCount,
                                                const UninstallSelection& selection, const UninstallRun& run) {
    UninstallModalFigures figures;
    figures.reviewAppCount = reviewAppCount;
    figures.scannedCount = scannedCount;
    figures.finished = runFinished(run);
    figures.showsRun = run.isRunning || figures.finished;
    figures.allDeparted = !plan.apps.empty() && std::all_of(plan.apps.begin(), plan.apps.end(),
                                                            [](const UninstallApp& app) { return app.isDeparted; });
    figures.canCommit = scannedCount >= reviewAppCount && !selection.selectedApps(plan.apps).empty();
    return figures;
}

std::vector<CapacitySegment> uninstallDriveSegments(UninstallBarPhase phase, const std::string& reclaimLabel,
                                                    const std::string& freeLabel, std::int64_t total,
                                                    std::int64_t free, std::int64_t amount) {
    const std::int64_t reclaim = atLeastZero(std::min(total - free, amount));
    const std::int64_t staying = atLeastZero(total - free - reclaim);
    const auto style = phase == UninstallBarPhase::review     ? CapacitySegment::Style::proposed
                       : phase == UninstallBarPhase::removing ? CapacitySegment::Style::solid
                                                              : CapacitySegment::Style::settled;
    std::vector<CapacitySegment> segments(3);
    segments[0] = {"staying", "Used", static_cast<double>(staying), formatByteCount(staying),
                   tokens::inkBody.at(0.75), CapacitySegment::Style::solid, false, std::nullopt, false};
    segments[1] = {"reclaim", reclaimLabel, static_cast<double>(reclaim), formatByteCount(reclaim),
                   tokens::greenAccent, style, false, Color(tokens::greenChipInk), true};
    segments[2] = {"free", freeLabel, static_cast<double>(atLeastZero(free)), formatByteCount(free),
                   tokens::surfacePanel, CapacitySegment::Style::solid, true, std::nullopt, false};
    return segments;
}

std::string reviewDriveText(UninstallBarPhase phase, std::int64_t total, std::int64_t free, std::int64_t amount) {
    std::string text = formatByteCount(free) + " available of " + formatByteCount(total);
    const std::int64_t reclaim = std::min(total - free, amount);
    if (reclaim < 1) return text;
    switch (phase) {
        case UninstallBarPhase::review:
            return text + ", " + formatByteCount(free + reclaim) + " free after removing " + formatByteCount(reclaim);
        case UninstallBarPhase::removing: return text + ", " + formatByteCount(reclaim) + " still to free";
        case UninstallBarPhase::finished: return text + ", " + formatByteCount(reclaim) + " just freed";
    }
    return text;
}

namespace UninstallWording {

namespace {

// The count of what did not go agrees with the run: one app, all of them,
// or some.
std::string finishedSummary(const UninstallRun& run) {
    const int failed = run.failedCount();
    const auto apps = static_cast<std::int64_t>(run.order.size());
    if (failed == 0) return "Uninstall Complete";
    if (failed == apps) {
        return count("{count, plural, one {This App Couldn't Be Uninstalled} other {These Apps Couldn't Be Uninstalled}}",
                     apps);
    }
    return count("{count, plural, one {# App Couldn't Be Uninstalled} other {# Apps Couldn't Be Uninstalled}}", failed);
}

// A permanent run, or one whose every app leaves through its owner, never
// speaks of the Trash.
bool nothingGoesToTheTrash(const UninstallRun& run) {
    if (run.disposal == DisposalPreference::permanent) return true;
    return !run.processed.empty() && std::all_of(run.processed.begin(), run.processed.end(), [](const UninstallApp& app) {
        return app.leavesThroughOwner && !app.isDeparted;
    });
}

// A group's cause: in full for one app, without what each was doing for
// several ("apt-get failed").
std::string groupCause(const UninstallRun::FailureGroup& group) {
    if (!group.cause) return {};
    return group.names.size() == 1 ? outcomeCause(*group.cause) : outcomeShortCause(*group.cause);
}

}  // namespace

std::string modalTitle(const UninstallReviewPlan& plan, const UninstallModalFigures& figures, const UninstallRun& run) {
    const auto runCount = static_cast<std::int64_t>(run.order.size());
    if (figures.finished) {
        const int failed = run.failedCount();
        const int finished = run.finishedCount();
        if (failed == 0) return count("{count, plural, one {# App Uninstalled} other {# Apps Uninstalled}}", finished);
        if (failed < finished) return num(finished - failed) + " of " + num(runCount) + " Apps Uninstalled";
        return count("{count, plural, one {This App Couldn't Be Uninstalled} other {No Apps Were Uninstalled}}", runCount);
    }
    if (run.isRunning) {
        if (figures.allDeparted) {
            return count("{count, plural, one {Clearing Up After # App} other {Clearing Up After # Apps}}", runCount);
        }
        return count("{count, plural, one {Uninstalling # App} other {Uninstalling # Apps}}", runCount);
    }
    if (figures.allDeparted) {
        if (plan.apps.size() == 1) return "What " + plan.apps.front().name + " Left Behind";
        return "What " + num(static_cast<std::int64_t>(plan.apps.size())) + " Apps Left Behind";
    }
    return count("{count, plural, one {Uninstall # App} other {Uninstall # Apps}}", figures.reviewAppCount);
}

std::string modalSubtitle(const UninstallReviewPlan& plan, const UninstallModalFigures& figures,
                          const UninstallRun& run) {
    if (figures.finished) return resultSubtitle(run);
    if (run.isRunning) {
        const auto total = static_cast<std::int64_t>(run.order.size());
        const std::int64_t position = std::min<std::int64_t>(run.finishedCount() + 1, total);
        const std::string where = num(position) + " of " + num(total);
        if (const auto current = run.workingAppID()) {
            if (const auto app = plan.app(*current)) return app->name + kDot + where;
        }
        return where;
    }
    if (figures.looking()) return "Looking for related files\u2026";
    if (figures.allDeparted) {
        // A departed app left the disk; it may never have been in the Trash.
        if (plan.apps.size() == 1) return plan.apps.front().name + " is already gone.";
        return "These apps are already gone.";
    }
    if (plan.items.empty()) return "Nothing has been removed yet.";
    return count("{count, plural, one {# related file. Nothing has been removed yet.} other {# related files. Nothing "
                 "has been removed yet.}}",
                 static_cast<std::int64_t>(plan.items.size()));
}

std::string barSummary(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                       const UninstallModalFigures& figures, const UninstallRun& run) {
    return barSummary(plan, selection, figures, run, selection.tally(plan));
}

std::string barSummary(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                       const UninstallModalFigures& figures, const UninstallRun& run,
                       const UninstallSelection::Tally& tally) {
    if (figures.finished) return finishedSummary(run);
    if (run.isRunning) {
        return num(run.finishedCount() - run.failedCount()) + " of " + num(static_cast<std::int64_t>(run.order.size())) +
               " removed";
    }
    const auto apps = static_cast<std::int64_t>(selection.selectedApps(plan.apps).size());
    const std::int64_t files = tally.selectedFiles;
    const std::string size = formatByteCount(tally.selectedBytes);
    if (apps == 0) {
        if (!figures.allDeparted) return "Select at least one app to uninstall.";
        return plan.disposal == DisposalPreference::permanent ? "Select what to delete." : "Select what to move to the Trash.";
    }
    if (figures.allDeparted) return count("{count, plural, one {# file} other {# files}}", files) + kDot + size;
    return count("{count, plural, one {# app} other {# apps}}", apps) + " and " +
           count("{count, plural, one {# related file} other {# related files}}", files) + kDot + size;
}

std::string runCaption(const UninstallReviewPlan& plan, const UninstallModalFigures& figures, const UninstallRun& run,
                       const std::set<std::string>& packaged) {
    if (figures.finished) return resultCaption(run);
    if (plan.disposal == DisposalPreference::permanent) return "Deleting permanently. You can't undo this.";
    const auto owned = std::count_if(run.processed.begin(), run.processed.end(), [&](const UninstallApp& app) {
        return app.isCask || (packaged.contains(app.id) && !app.isDeparted);
    });
    if (owned > 0 && owned == static_cast<std::ptrdiff_t>(run.processed.size())) {
        return "Removing through the package manager. You can't undo this.";
    }
    if (owned > 0) return "Moving to the Trash; apps from a package manager are removed for good.";
    if (figures.allDeparted) return "It goes to the Trash, so you can put it back.";
    return "Moving to Trash. You can put them back in Files.";
}

std::vector<UninstallNote> reviewNotes(const UninstallReviewPlan& plan, const std::set<std::string>& packaged) {
    if (plan.disposal == DisposalPreference::permanent) return {};
    const auto removed = permanentlyRemovedApps(plan, packaged);
    if (removed.empty()) return {};
    const bool casksOnly = std::none_of(removed.begin(), removed.end(),
                                        [&](const UninstallApp& app) { return packaged.contains(app.id); });
    const auto n = static_cast<std::int64_t>(removed.size());
    const std::string text =
        casksOnly ? count("{count, plural, one {# app was installed with Homebrew} other {# apps were installed with "
                          "Homebrew}}",
                          n)
                  : count("{count, plural, one {# app leaves through its package manager} other {# apps leave through "
                          "their package manager}}",
                          n);
    return {{"homebrew-permanent", "shippingbox", text, "Removed permanently"}};
}

std::string commitSymbol(const UninstallCommit& commit, DisposalPreference disposal) {
    if (disposal == DisposalPreference::permanent) return "xmark.bin.fill";
    if (!commit.kinds.empty() && !commit.kinds.contains(RemovalKind::trash)) return "xmark.bin.fill";
    return "trash";
}

bool filesStayed(const UninstallReviewPlan& plan, const UninstallSelection& selection) {
    for (const auto& item : plan.heldItems()) {
        if (!selection.paths.contains(item.path)) return true;
    }
    return false;
}

namespace {

// What the run read back of where its bytes went, in the result's words:
// what left the disk for good is "freed", what went to the Trash is "moved
// to the Trash"; none: nothing went.
std::vector<std::string> departedParts(const DepartureSums& sums) {
    std::vector<std::string> parts;
    if (sums.goneItems > 0 || sums.goneBytes > 0) parts.push_back(formatByteCount(sums.goneBytes) + " freed");
    if (sums.trashedItems > 0 || sums.trashedBytes > 0) {
        parts.push_back(formatByteCount(sums.trashedBytes) + " moved to the Trash");
    }
    return parts;
}

std::string joinedParts(const std::vector<std::string>& parts, const std::string& between) {
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : between) + part;
    return joined;
}

}  // namespace

std::string resultSubtitle(const UninstallRun& run) {
    std::string head;
    if (!run.departed.empty()) {
        const auto parts = departedParts(run.departed);
        head = parts.empty() ? "Nothing was removed" : joinedParts(parts, kDot);
    } else if (run.freedBytes >= 1) {
        head = capitalizingFirstLetter(outcomeCause(unreadDepartures()), "en");
    } else if (run.failedCount() == static_cast<int>(run.order.size())) {
        // Nothing went: said as that, whatever the lane (a package system's
        // removal never goes near the Trash); what a package system took
        // part of is never "nothing".
        const auto groups = run.failureGroups();
        const bool partly = std::any_of(groups.begin(), groups.end(), [](const auto& group) { return group.partlyRemoved; });
        head = partly ? "Partly removed" : "Nothing was removed";
    } else {
        head = nothingGoesToTheTrash(run) ? "No space freed" : "Nothing moved to the Trash";
    }
    const int tiles = run.dock.verifiedGone;
    if (tiles <= 0) return head;
    return head + kDot + count("{count, plural, one {# dock or panel tile} other {# dock or panel tiles}}", tiles);
}

std::string resultCaption(const UninstallRun& run) {
    const int failed = run.failedCount();
    if (failed == 0 && !run.departed.empty()) {
        const auto parts = departedParts(run.departed);
        const std::string said = (parts.empty() ? std::string("Nothing was removed") : joinedParts(parts, " and ")) + ".";
        return run.departed.trashedBytes >= 1 ? said + " That space is freed when you empty the Trash." : said;
    }
    if (failed == 0) {
        if (run.freedBytes >= 1) return readingSentence(unreadDepartures());
        return "These apps are no longer installed.";
    }
    // Each cause said as itself, with the apps it kept.
    std::string caption;
    for (const auto& group : run.failureGroups()) {
        std::string joined;
        for (std::size_t i = 0; i < group.names.size() && i < 2; ++i) joined += (i == 0 ? "" : " and ") + group.names[i];
        if (group.names.size() > 2) joined += " and " + num(static_cast<std::int64_t>(group.names.size()) - 2) + " more";
        const bool one = group.names.size() == 1;
        const std::string sentence = group.partlyRemoved ? joined + (one ? " was" : " were") + " only partly removed."
                                     : group.cause       ? joined + " stayed: " + groupCause(group) + "."
                                                         : joined + " could not be removed.";
        caption += (caption.empty() ? "" : " ") + sentence;
    }
    return caption.empty() ? "Some apps are still installed." : caption;
}

Outcome unreadDepartures() { return Outcome::unread("where the removed files went"); }

std::string failureTally(const UninstallRun::FailureGroup& group) {
    const auto n = static_cast<std::int64_t>(group.names.size());
    if (group.partlyRemoved) {
        return count("{count, plural, one {# app was only partly removed} other {# apps were only partly removed}}", n);
    }
    if (!group.cause) return count("{count, plural, one {# app couldn't be removed} other {# apps couldn't be removed}}", n);
    return count("{count, plural, one {# app stayed} other {# apps stayed}}", n) + ": " + groupCause(group);
}

std::string heroSentence(bool allDeparted, int apps, int files, DisposalPreference disposal) {
    if (allDeparted) {
        if (disposal == DisposalPreference::permanent) {
            return count("{count, plural, one {# file will be deleted for good.} other {# files will be deleted for "
                         "good.}}",
                         files);
        }
        return count("{count, plural, one {# file will be moved to the Trash.} other {# files will be moved to the "
                     "Trash.}}",
                     files);
    }
    const std::string appPart = count("{count, plural, one {# app} other {# apps}}", apps);
    if (files == 0) return appPart + " will be removed.";
    return appPart + " and " + count("{count, plural, one {# related file} other {# related files}}", files) +
           " will be removed.";
}

std::optional<std::string> heroWarning(int heldForReview, std::int64_t heldBytes) {
    if (heldForReview == 0) return std::nullopt;
    return count("{count, plural, one {# file won't be removed.} other {# files won't be removed.}}", heldForReview) +
           " Review to free another " + formatByteCount(heldBytes) + ".";
}

HeroReclaimWords heroReclaimWords(const UninstallCommit& commit, DisposalPreference disposal) {
    // Leftovers go the chosen way; casks and packaged apps leave for good whatever the choice.
    if (disposal == DisposalPreference::permanent) return {"will be freed", "Will be freed"};
    const bool leavesForGood = commit.kinds.contains(RemovalKind::homebrew) || commit.kinds.contains(RemovalKind::permanent);
    if (!leavesForGood) return {"will be moved to the Trash", "To the Trash"};
    return {"will be removed", "To be removed"};
}

std::int64_t bytesLeavingForGood(const UninstallReviewPlan& plan, const UninstallSelection& selection,
                                 const std::set<std::string>& packaged, const UninstallSelection::Tally& tally) {
    if (plan.disposal == DisposalPreference::permanent) return std::max<std::int64_t>(0, tally.selectedBytes);
    std::int64_t bytes = 0;
    for (const auto& app : ownedAsCasks(selection.selectedApps(plan.apps), packaged)) {
        if (app.isCask) bytes += std::max<std::int64_t>(0, app.bundleBytes);
    }
    return bytes;
}

// A disk's free space as every page writes it.
std::string formatGBTB(std::int64_t bytes) { return byteCountFormatter().string(std::max<std::int64_t>(bytes, 0), currentLocale()); }

std::string freeSpaceLine(std::int64_t free, std::int64_t after) {
    return formatGBTB(free) + " free now \u2192 " + formatGBTB(after) + " after";
}

std::string leftoverSummary(std::vector<UninstallItem> items) {
    if (items.empty()) return {};
    std::stable_sort(items.begin(), items.end(),
                     [](const UninstallItem& a, const UninstallItem& b) { return a.sizeBytes > b.sizeBytes; });
    std::vector<std::string> titles;
    for (const auto& item : items) {
        std::string name = title(classifyFootprintCategory(item.domain, item.requiresPrivilege));
        if (std::find(titles.begin(), titles.end(), name) == titles.end()) titles.push_back(std::move(name));
    }
    std::string text;
    for (std::size_t i = 0; i < titles.size() && i < 3; ++i) text += (i == 0 ? "" : kDot) + titles[i];
    if (titles.size() >= 4) text += " +" + num(static_cast<std::int64_t>(titles.size() - 3)) + " more";
    return text;
}

std::string appRowDetail(int removing, int found, const std::string& detail) {
    std::string head = found == 0 ? std::string("No related files")
                                  : num(removing) + " of " +
                                        count("{count, plural, one {# related file} other {# related files}}", found);
    return detail.empty() ? head : head + kDot + detail;
}

std::string leftBehindText(int held, std::int64_t bytes, bool departed, OwnerKeeps keeps) {
    if (held == 0) {
        if (keeps == OwnerKeeps::settings) return capitalizingFirstLetter(OwnerRemoval::kSettingsKept, "en");
        if (keeps == OwnerKeeps::unread) {
            return capitalizingFirstLetter(outcomeCause(Outcome::unread("what the package system keeps")), "en");
        }
        return departed ? "Nothing kept back" : "Nothing left behind";
    }
    const std::string keeping = count("{count, plural, one {Keeping # file} other {Keeping # files}}", held) + " (" +
                                formatByteCount(bytes) + ")";
    // Short beside the name; the row's Review button is about the files.
    return keeps == OwnerKeeps::settings ? keeping + " and its settings" : keeping;
}

std::string leftBehindReviewLabel(int held) {
    return count("{count, plural, one {Review the # file this keeps} other {Review the # files this keeps}}", held);
}

std::string listTitle(const UninstallReviewPlan& plan) {
    const bool allDeparted = !plan.apps.empty() && std::all_of(plan.apps.begin(), plan.apps.end(),
                                                               [](const UninstallApp& app) { return app.isDeparted; });
    return allDeparted ? "What They Left Behind" : "Apps to Uninstall";
}

std::string reviewItemsLabel(int n) { return count("{count, plural, one {Review # Item} other {Review # Items}}", n); }

std::int64_t runFreeNow(const UninstallRun& run) {
    if (run.measuredFreeBytes) return *run.measuredFreeBytes;
    return run.startedFreeBytes + (run.disposal == DisposalPreference::permanent ? run.freedBytes : 0);
}

std::optional<std::string> runTitleSubtitle(const UninstallRun& run) {
    const bool permanent = nothingGoesToTheTrash(run);
    if (runFinished(run)) {
        if (run.freedBytes < 1) return std::nullopt;
        if (!run.departed.empty()) {
            return run.departed.trashedBytes >= 1 ? formatByteCount(run.departed.trashedBytes) + " is in the Trash"
                                                  : "up from " + formatByteCount(run.startedFreeBytes);
        }
        // Without a reading of where things went, only the drive speaks.
        if (permanent) return "up from " + formatByteCount(run.startedFreeBytes);
        return std::nullopt;
    }
    if (permanent) {
        const auto gauge = run.drivePicture();
        const std::int64_t reclaim = std::min(gauge.capacity - gauge.free, gauge.segment);
        return "on the way to " + formatByteCount(gauge.free + atLeastZero(reclaim));
    }
    return formatByteCount(run.plannedBytes) + " on its way to the Trash";
}

std::string runReclaimLabel(const UninstallRun& run) {
    const bool permanent = nothingGoesToTheTrash(run);
    if (runFinished(run) && !run.departed.empty()) {
        if (run.departed.trashedBytes < 1) return "Freed";
        return run.departed.goneBytes < 1 ? "Moved to the Trash" : "Removed";
    }
    if (runFinished(run)) return permanent ? "Freed" : "Moved to the Trash";
    return permanent ? "Being freed" : "Moving to the Trash";
}

std::string runDriveText(const UninstallRun& run) {
    const auto gauge = run.drivePicture();
    std::string text = formatByteCount(gauge.free) + " available of " + formatByteCount(run.driveTotalBytes);
    const std::int64_t reclaim = std::min(gauge.capacity - gauge.free, gauge.segment);
    if (reclaim < 1) return text;
    const bool finished = runFinished(run);
    if (finished && run.departed.empty()) return text;
    const char* ending = !nothingGoesToTheTrash(run) ? (finished ? " moved to the Trash" : " moving to the Trash")
                                                     : (finished ? " just freed" : " still to free");
    return text + ", " + formatByteCount(reclaim) + ending;
}

std::vector<UninstallApp> runStageOrder(const UninstallRun& run) {
    std::vector<UninstallApp> apps = run.processed;
    if (!runFinished(run) || run.failedCount() == 0) return apps;
    auto failed = [&](const UninstallApp& app) {
        const auto stage = run.stages.find(app.id);
        return stage != run.stages.end() && stage->second.kind == UninstallStage::Kind::failed;
    };
    std::stable_partition(apps.begin(), apps.end(), failed);
    return apps;
}

std::vector<UninstallNote> runNotes(const UninstallRun& run) {
    std::vector<UninstallNote> notes;
    if (run.usedTheHelper) {
        notes.push_back({"helper", "checkmark.shield", "Removed protected files with Vantry's helper", "No password needed"});
    }
    if (!runFinished(run)) return notes;
    const int failed = run.failedCount();
    const int appsRecorded = run.appsThroughOwner + run.appsToTrash + run.appsDeleted;
    if (failed == 0 && appsRecorded > 0) {
        // Each app as it left.
        std::string text;
        auto part = [&](int apps, const char* pattern) {
            if (apps > 0) text += (text.empty() ? "" : kDot) + count(pattern, apps);
        };
        part(run.appsThroughOwner, "{count, plural, one {# app uninstalled} other {# apps uninstalled}}");
        part(run.appsToTrash, "{count, plural, one {# app moved to Trash} other {# apps moved to Trash}}");
        part(run.appsDeleted, "{count, plural, one {# app deleted permanently} other {# apps deleted permanently}}");
        notes.push_back({"ledger", "tray.and.arrow.down", text, "Recorded in the ledger"});
    } else if (failed > 0) {
        // One line per cause, each said as itself.
        for (const auto& group : run.failureGroups()) {
            const auto n = static_cast<std::int64_t>(group.names.size());
            notes.push_back({"failures", "exclamationmark.circle", failureTally(group),
                             group.partlyRemoved
                                 ? count("{count, plural, one {It's partly removed} other {They're partly removed}}", n)
                                 : count("{count, plural, one {It's still installed} other {They're still installed}}", n)});
        }
    }
    return notes;
}

std::string stageText(const UninstallStage& stage) {
    return stage.kind == UninstallStage::Kind::waiting ? std::string("Waiting") : stage.text;
}

}  // namespace UninstallWording

namespace UninstallReviewFigures {

SelectionExtent selectAllExtent(const UninstallReviewPlan& plan, const UninstallSelection& selection) {
    bool all = !plan.apps.empty();
    bool some = false;
    for (const auto& app : plan.apps) {
        const auto extent = selection.extentForApp(app.id, plan.items);
        all = all && extent == SelectionExtent::all;
        some = some || (selection.appIDs.contains(app.id) && extent != SelectionExtent::none);
    }
    if (all) return SelectionExtent::all;
    return some ? SelectionExtent::some : SelectionExtent::none;
}

std::vector<UninstallItem> heldReviewItems(const UninstallReviewPlan& plan, const UninstallSelection& selection) {
    std::vector<UninstallItem> held;
    for (const auto& item : plan.heldItems()) {
        if (selection.appIDs.contains(item.appID) && !selection.paths.contains(item.path)) held.push_back(item);
    }
    return held;
}

std::int64_t defaultBytes(const UninstallReviewPlan& plan, const std::string& appID) {
    return plan.bytesToFree(appID);
}

std::vector<UninstallApp> orderedApps(const UninstallReviewPlan& plan) {
    // The default bytes of every app from one walk over the leftovers.
    std::map<std::string, std::int64_t> leftovers;
    for (const auto& item : plan.items) {
        if (item.isRemovable()) leftovers[item.appID] += item.sizeBytes;
    }
    std::vector<std::pair<std::int64_t, UninstallApp>> keyed;
    for (const auto& app : plan.apps) {
        const auto first = plan.app(app.id);
        keyed.emplace_back((first ? first->bundleBytes : 0) + leftovers[app.id], app);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second.name < b.second.name;
    });
    std::vector<UninstallApp> apps;
    for (auto& [bytes, app] : keyed) apps.push_back(std::move(app));
    return apps;
}

}  // namespace UninstallReviewFigures

}  // namespace vantry
