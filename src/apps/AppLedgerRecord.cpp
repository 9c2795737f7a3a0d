#include "apps/AppLedgerRecord.h"

#include "apps/FootprintMatchKeys.h"
#include "base/TextCase.h"

#include <algorithm>

namespace vantry {

InstalledApp AppLedgerRecord::installedApp() const {
    return InstalledApp(bundlePath, identity.displayName, bundlePath, identity.bundleID, displayVersion, 0, 0, {},
                        std::nullopt, firstSeen, false, false, std::string(), false, std::nullopt);
}

std::vector<AppLedgerRecord> departedRecords(const std::vector<AppLedgerRecord>& records,
                                             const std::vector<BundleOnDisk>& presence,
                                             const std::optional<std::string>& ownBundleID,
                                             const std::set<std::string>& running) {
    std::vector<AppLedgerRecord> departed;
    for (const auto& record : records) {
        const auto& identity = record.identity;
        bool stillRunning = false;
        std::string lower;
        if (identity.bundleID) {
            lower = lowercased(*identity.bundleID);
            stillRunning = running.contains(lower);
            if (lower.starts_with("com.apple.")) continue;
            if (ownBundleID && lower == lowercased(*ownBundleID)) continue;
        }
        const bool atItsPath = std::any_of(presence.begin(), presence.end(), [&](const BundleOnDisk& bundle) {
            return bundle.bundlePath == record.bundlePath;
        });
        if (atItsPath) continue;
        if (identity.bundleID) {
            const bool elsewhere = std::any_of(presence.begin(), presence.end(), [&](const BundleOnDisk& bundle) {
                return bundle.bundleID && lowercased(*bundle.bundleID) == lower;
            });
            if (elsewhere) continue;
        }
        if (identity.teamID) {
            const std::string key = normalizedToken(identity.displayName);
            if (key.size() >= 5) {
                const bool sameMaker = std::any_of(presence.begin(), presence.end(), [&](const BundleOnDisk& bundle) {
                    if (bundle.teamID != identity.teamID) return false;
                    const std::string name = normalizedToken(bundle.name);
                    return name.size() >= 5 && name == key;
                });
                if (sameMaker) continue;
            }
        }
        if (stillRunning) continue;
        departed.push_back(record);
    }
    std::stable_sort(departed.begin(), departed.end(), [](const AppLedgerRecord& a, const AppLedgerRecord& b) {
        if (a.lastSeen != b.lastSeen) return a.lastSeen > b.lastSeen;
        return a.identity.displayName < b.identity.displayName;
    });
    return departed;
}

std::vector<InstalledApp> unrecordedApps(const std::vector<InstalledApp>& apps,
                                         const std::vector<AppLedgerRecord>& records) {
    std::set<std::string> known;
    for (const auto& record : records) known.insert(record.bundlePath);
    std::vector<InstalledApp> result;
    for (const auto& app : apps) {
        if (!app.isSystem && !known.contains(app.bundlePath)) result.push_back(app);
    }
    return result;
}

}  // namespace vantry
