#pragma once

#include "base/Dates.h"
#include "model/FootprintIdentity.h"
#include "model/InstalledApp.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// One app the app ledger remembers, keyed by its bundle path (for a desktop
// application, its entry's path), so that an app that later disappears can
// still be named, shown with its icon and searched for what it left.
struct AppLedgerRecord {
    FootprintIdentity identity;
    std::string bundlePath;
    std::string displayVersion;
    std::optional<std::int64_t> appBytes;
    std::optional<std::string> iconPNG;  // the PNG bytes
    Date firstSeen;
    Date lastSeen;

    friend bool operator==(const AppLedgerRecord&, const AppLedgerRecord&) = default;

    // The installed app the record stands for: its path as id and bundle
    // path, its identity's name and identifier, its version, first seen as
    // install date; sizes 0, nothing else known.
    InstalledApp installedApp() const;
};

// One app bundle found on disk when the application folders are surveyed.
struct BundleOnDisk {
    std::string bundlePath;
    std::optional<std::string> bundleID;
    std::optional<std::string> teamID;
    std::string name;

    friend bool operator==(const BundleOnDisk&, const BundleOnDisk&) = default;
};

// The records whose apps are gone: not the system's own ("com.apple."), not
// this app, not at their path, not elsewhere under their identifier, not the
// same maker's app under the same squashed name (5 characters or more), and
// not running. Later lastSeen first, then display name.
std::vector<AppLedgerRecord> departedRecords(const std::vector<AppLedgerRecord>& records,
                                             const std::vector<BundleOnDisk>& presence,
                                             const std::optional<std::string>& ownBundleID,
                                             const std::set<std::string>& running);

// The apps that are not system apps and that no record knows, in order.
std::vector<InstalledApp> unrecordedApps(const std::vector<InstalledApp>& apps,
                                         const std::vector<AppLedgerRecord>& records);

}  // namespace vantry
