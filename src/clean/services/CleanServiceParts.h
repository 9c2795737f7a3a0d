#pragma once

#include "base/Dates.h"
#include "base/Outcome.h"
#include "clean/CleanDetecting.h"
#include "clean/CleanLedgerStore.h"
#include "clean/CleanRemovalRun.h"
#include "clean/CleanScanner.h"
#include "clean/SmartPlungeActivityPlan.h"
#include "model/ToastMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vantry {

class Places;
class PrivilegedRemoving;
class RemovalBulletin;
class UserNotifying;

// What the clean service is built from. The app supplies the first group;
// the second stands in for the system and is the real one when left empty.
struct CleanServiceParts {
    // The bundle identifiers of the installed apps; none when unknown.
    std::function<std::optional<std::set<std::string>>()> installedBundleIDs;
    // The helper client that removes what needs root; none when the app has none.
    PrivilegedRemoving* privilegedRemover = nullptr;
    // Whether the helper's registration is enabled (approved by the user).
    std::function<bool()> helperApproved;
    // Where every removal says what went; none: this page neither tells nor hears.
    RemovalBulletin* removals = nullptr;
    // Makes the app read the free space of the startup disk again.
    std::function<void()> refreshDiskSpace;
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;

    std::shared_ptr<CleanLedgerStore> ledgers;         // CleanLedgerStore::shared()
    std::shared_ptr<UserNotifying> notifications;      // the desktop's notifications
    std::function<Outcome(const std::string&)> reveal;  // the file manager; unavailable when none is installed
    std::function<CleanDetectorFleet()> detectors;     // CleanFleet::standard
    std::function<std::optional<std::set<std::string>>()> runningBundleIDs;
    std::function<bool()> readsOtherAppData;           // ScanScope::current()
    CleanRemovalRun::Dispose dispose;                  // the removal funnel
    CleanRemovalRun::Screen helperScreen;              // the helper's own path rules
    CleanRemovalRun::Exists exists;                    // lstat
    // Free bytes of the disk holding the home folder; none when it does not say.
    std::function<std::optional<std::int64_t>()> freeSpace;
    std::function<Date()> now;
    std::string homeDirectory;                         // $HOME
    // The place table of that home; absent, as the scan context makes one.
    std::shared_ptr<const Places> places;
    CleanScanner::Durations scanDurations;             // the stored scan durations
    CleanScanner::Record recordScanDurations;
    SmartPlungeActivityPlan activityPlan = SmartPlungeActivityPlan::standard();
    // Runs on the look's worker before the review's layout is made; tests hold it there.
    std::function<void()> beforeReviewLayout;
};

}  // namespace vantry
