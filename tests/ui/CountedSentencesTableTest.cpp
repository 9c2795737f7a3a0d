#include "apps/AppBrowse.h"
#include "apps/UninstallReview.h"
#include "apps/views/DesktopAppsView.h"
#include "browsers/BrowserWording.h"
#include "checkup/CheckupReportText.h"
#include "clean/CleanReviewWording.h"
#include "disk/AdminRemoval.h"
#include "disk/AllFilesBands.h"
#include "disk/DiskDeletePlan.h"
#include "disk/QuickLookWording.h"
#include "disk/ScanValue.h"
#include "disk/TrashEmptyReport.h"
#include "disk/views/DiskNewScanSheet.h"
#include "disk/views/DiskOwnFilesTable.h"
#include "disk/views/DiskPermissionView.h"
#include "disk/views/DiskScanRail.h"
#include "disk/views/DiskSegmentBars.h"
#include "disk/VersionComparison.h"
#include "files/CleanInsideEntries.h"
#include "files/FileDetails.h"
#include "helper/PrivilegedRemovalReport.h"
#include "overview/OverviewTiles.h"
#include "overview/OverviewVerdict.h"
#include "overview/PermissionsReading.h"
#include "overview/RestartMonth.h"
#include "running/AppBentoHeadline.h"
#include "app/views/SidebarRow.h"
#include "tweaks/SystemTweakWording.h"
#include "ui/ByteCountFormatter.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

namespace vantry {
namespace countedSentencesTableTest {
namespace {

std::string shown(const std::optional<std::string>& text) { return text.value_or("(nothing)"); }
std::string shown(const QString& text) { return text.toStdString(); }

std::vector<InstalledApp> unmeasuredApps(std::int64_t n) {
    std::vector<InstalledApp> apps;
    for (std::int64_t index = 0; index < n; ++index) {
        apps.emplace_back("id" + std::to_string(index), "App", "/opt/app" + std::to_string(index), std::nullopt, "1",
                          0, 0, std::vector<std::string>{}, std::nullopt, std::nullopt, false, false, "", false,
                          std::nullopt);
        apps.back().lastUseMeasured = false;
    }
    return apps;
}

// A draft with `copies` byte-for-byte copies of it, and one other draft.
struct Drafts {
    std::vector<FileCandidate> files;
    DocumentDigests digests;
};
Drafts draftsWithCopies(std::int64_t copies) {
    Drafts drafts;
    for (std::int64_t index = 0; index <= copies + 1; ++index) {
        FileCandidate file;
        file.path = "/home/u/Documents/Report " + std::to_string(index) + ".odt";
        file.name = "Report " + std::to_string(index) + ".odt";
        drafts.files.push_back(file);
        drafts.digests[file.path] = index <= copies ? "same" : "other";
    }
    return drafts;
}

// The counted sentences at 0, 1, 2 and 5, each through the function that
// words it. A count its sentence is never asked for (nothing to delete, no
// button to press) is left out of its row.
TEST(CountedSentences, EachReadsInThePluralItsCountTakes) {
    constexpr const char* kNeverAsked = nullptr;
    const struct {
        const char* name;
        std::function<std::string(std::int64_t)> sentence;
        std::array<const char*, 4> at;  // 0, 1, 2, 5
    } rows[] = {
        {"paused apps on Running",
         [](std::int64_t n) { return shown(AppBentoLedger{.paused = int(n)}.pausedLine()); },
         {"(nothing)", "1 app is paused.", "2 apps are paused.", "5 apps are paused."}},
        {"resume on Running",
         [](std::int64_t n) { return shown(AppBentoLedger{.paused = int(n)}.resumeTitle()); },
         {"(nothing)", "Resume it", "Resume them all", "Resume them all"}},
        {"updates tile",
         [](std::int64_t n) { return OverviewTiles::updatesWaitingText(n); },
         {kNeverAsked, "One update is waiting", "2 updates are waiting", "5 updates are waiting"}},
        {"Overview verdict",
         [](std::int64_t n) { return OverviewVerdict::countPhrase(n); },
         {"nothing needs you", "one thing is worth doing", "two things are worth doing",
          "five things are worth doing"}},
        {"restart headline",
         [](std::int64_t n) { return restartHeadline(int(n)); },
         {"Restarted today", "Restarted yesterday", "Restarted 2 days ago", "Restarted 5 days ago"}},
        {"camera permission",
         [](std::int64_t n) { return shown(PermissionsReading::headlineText(PermissionGrantService::camera, int(n))); },
         {"(nothing)", "1 app can use your camera", "2 apps can use your camera", "5 apps can use your camera"}},
        {"tweak issues",
         [](std::int64_t n) { return shown(SystemTweakWording::issueCount(std::size_t(n))); },
         {"(nothing)", "1 issue", "2 issues", "5 issues"}},
        {"tweak changes",
         [](std::int64_t n) { return shown(SystemTweakWording::changeCount(std::size_t(n))); },
         {"(nothing)", "1 change", "2 changes", "5 changes"}},
        {"tweak ledger",
         [](std::int64_t n) { return SystemTweakWording::ledgerSubtitle(std::size_t(n)); },
         {"Nothing changed yet \u2014 anything Vantry changes is recorded here",
          "1 setting changed, with the value that was there before",
          "2 settings changed, each with the value that was there before",
          "5 settings changed, each with the value that was there before"}},
        {"put settings back",
         [](std::int64_t n) { return SystemTweakWording::restoreAllTitle(std::size_t(n)); },
         {kNeverAsked, "Put this setting back?", "Put all 2 settings back?", "Put all 5 settings back?"}},
        {"checkup duration",
         [](std::int64_t n) { return CheckupReportText::durationText(double(n)); },
         {"under a second", "1 second", "2 seconds", "5 seconds"}},
        {"inside list, unread",
         [](std::int64_t n) { return CleanInsideEntries::unreachableLine(n); },
         {kNeverAsked, "1 more that couldn't be read", "2 more that couldn't be read", "5 more that couldn't be read"}},
        {"clean footer",
         [](std::int64_t n) {
             CleanPlan plan;
             plan.itemCount = int(n);
             return CleanReviewWording::footerHeadline(plan);
         },
         {"0 selected", "1 selected", "2 selected", "5 selected"}},
        {"administrator's items",
         [](std::int64_t n) {
             AdminRemovalOutcome outcome;
             outcome.notRemovedCount = int(n);
             outcome.helperNotApproved = true;
             return shown(AdminRemoval::notice(outcome));
         },
         {"(nothing)",
          "1 item belongs to an administrator \u2014 approve Vantry's background helper and Vantry can remove it.",
          "2 items belong to an administrator \u2014 approve Vantry's background helper and Vantry can remove them.",
          "5 items belong to an administrator \u2014 approve Vantry's background helper and Vantry can remove them."}},
        {"All Files band note",
         [](std::int64_t n) { return shown(needsYouNote(std::size_t(n))); },
         {"(nothing)", "1 needs you", "2 need you", "5 need you"}},
        {"Quick Look review",
         [](std::int64_t n) { return QuickLookWording::reviewTitle(n); },
         {kNeverAsked, "Review 1 File", "Review 2 Files", "Review 5 Files"}},
        {"scan value count",
         [](std::int64_t n) { return ScanValue::countPhrase(n); },
         {"0 times", "once", "2 times", "5 times"}},
        {"Trash left behind",
         [](std::int64_t n) { return TrashEmptyReport::partialWording(0, int(n), false, false); },
         {kNeverAsked, "1 item would not go. Something may still have it open.",
          "2 items would not go. Something may still have them open.",
          "5 items would not go. Something may still have them open."}},
        {"delete confirmation title",
         [](std::int64_t n) {
             DiskDeletePlan plan;
             for (std::int64_t index = 0; index < n; ++index) {
                 FileCandidate file;
                 file.path = "/tmp/f" + std::to_string(index);
                 plan.goingFiles.push_back(file);
             }
             return plan.title("en");
         },
         {"Nothing is going yet", "Delete this file?", "Delete these 2 files?", "Delete these 5 files?"}},
        {"copies among drafts",
         [](std::int64_t n) {
             const Drafts drafts = draftsWithCopies(n);
             return copiesSummary(drafts.files, drafts.digests);
         },
         {"No two of these 2 are the same file.", "One of these 3 is a copy.", "2 of these 4 are copies.",
          "5 of these 7 are copies."}},
        {"advice on copies",
         [](std::int64_t n) {
             const Drafts drafts = draftsWithCopies(n);
             return copiesAdvice(drafts.files, drafts.digests);
         },
         {"Every one of these is a different draft. Which of them matters is your call, so Vantry won't tick any of "
          "them for you.",
          "1 is the same file down to the byte, so removing it loses nothing. The other one is a different draft "
          "\u2014 Vantry won't tick it for you.",
          "2 are the same file down to the byte, so removing them loses nothing. The other one is a different draft "
          "\u2014 Vantry won't tick it for you.",
          "5 are the same file down to the byte, so removing them loses nothing. The other one is a different draft "
          "\u2014 Vantry won't tick it for you."}},
        {"apps left out",
         [](std::int64_t n) { return shown(unmeasuredNote(AppScope::unused, unmeasuredApps(n))); },
         {"(nothing)", "1 app left out: this computer keeps no record of when it was last opened",
          "2 apps left out: this computer keeps no record of when they were last opened",
          "5 apps left out: this computer keeps no record of when they were last opened"}},
        {"kept by the guard",
         [](std::int64_t n) { return explanation(ReviewReason::keptByGuard, int(n)); },
         {kNeverAsked, "Vantry's safety guard keeps this: it holds what can't be replaced.",
          "Vantry's safety guard keeps these: they hold what can't be replaced.",
          "Vantry's safety guard keeps these: they hold what can't be replaced."}},
        {"needs the helper",
         [](std::int64_t n) { return explanation(ReviewReason::needsHelper, int(n)); },
         {kNeverAsked, "Turn on Vantry's helper in Settings to remove it.",
          "Turn on Vantry's helper in Settings to remove all 2.",
          "Turn on Vantry's helper in Settings to remove all 5."}},
        {"stale profiles",
         [](std::int64_t n) { return BrowserWording::profilesHeadline({}, int(n)); },
         {"Every profile here has been opened recently.", "One profile hasn't been opened in months.",
          "2 profiles haven't been opened in months.", "5 profiles haven't been opened in months."}},
        {"helper held back",
         [](std::int64_t n) {
             PrivilegedRemovalReport report;
             for (std::int64_t index = 0; index < n; ++index) {
                 report.heldBack["/var/cache/x" + std::to_string(index)] = PrivilegedRemovalReport::HoldBack::stuck;
             }
             return shown(report.summary());
         },
         {"(nothing)", "One item is still on your computer. It wouldn't move \u2014 something may have it open.",
          "2 items are still on your computer. They wouldn't move \u2014 something may have them open.",
          "5 items are still on your computer. They wouldn't move \u2014 something may have them open."}},
        {"channels",
         [](std::int64_t n) {
             FileDetails details;
             details.channels = int(n);
             for (const FileGeneralRow& row : FileDetails::moreRows(details))
                 if (row.label == "Channels") return row.value;
             return std::string("(nothing)");
         },
         {"(nothing)", "Mono", "Stereo", "5 channels"}},
        // Nothing reads "0 bytes", as every size does.
        {"bytes",
         [](std::int64_t n) { return ByteCountFormatter().split(n, "en").unit; },
         {"bytes", "byte", "bytes", "bytes"}},
        {"review apps button",
         [](std::int64_t n) { return shown(DesktopAppsView::reviewText(std::size_t(n))); },
         {kNeverAsked, "Review 1 app", "Review 2 apps", "Review 5 apps"}},
        {"Preview own files",
         [](std::int64_t n) { return shown(DiskOwnFilesTable::quickLookTitle(std::size_t(n))); },
         {kNeverAsked, "Preview 1 File", "Preview 2 Files", "Preview 5 Files"}},
        {"permission readout unit",
         [](std::int64_t n) { return shown(DiskPermissionView::unitFor(std::size_t(n))); },
         {"folders", "folder", "folders", "folders"}},
        {"new scan count",
         [](std::int64_t n) { return shown(DiskNewScanSheet::countText(n)); },
         {"in 0 files", "in 1 file", "in 2 files", "in 5 files"}},
        {"scan rail tally",
         [](std::int64_t n) {
             return shown(DiskScanRail::tallyWording(ScanCount{n, 0}));
         },
         {"(nothing)", "1 item", "2 items", "5 items"}},
        {"locked places",
         [](std::int64_t n) { return shown(lockedPlacesLine(int(n))); },
         {kNeverAsked, "1 place behind a permission, not measured", "2 places behind a permission, not measured",
          "5 places behind a permission, not measured"}},
        {"sidebar badge",
         [](std::int64_t n) { return shown(SidebarRow::badgeValue(SidebarBadge::counted(std::size_t(n)))); },
         {kNeverAsked, "1 waiting", "2 waiting", "5 waiting"}},
    };
    constexpr std::array<std::int64_t, 4> kCounts = {0, 1, 2, 5};
    for (const auto& row : rows) {
        for (std::size_t index = 0; index < kCounts.size(); ++index) {
            if (row.at[index] == kNeverAsked) continue;
            EXPECT_EQ(row.sentence(kCounts[index]), row.at[index]) << row.name << " at " << kCounts[index];
        }
    }
}

}  // namespace
}  // namespace countedSentencesTableTest
}  // namespace vantry
