/*
 * Compares the app ledger with the installed apps and the disk. launchPass writes down apps the
 * ledger lacks and returns the records with what presentApps finds, while isPresentAgain checks
 * one record against such a presence list. The functions hold no state of their own.
 */
#include "apps/services/LedgerPasses.h"

#include "apps/InstalledAppIdentity.h"
#include "apps/services/AppsServiceLogs.h"
#include "base/TextCase.h"
#include "platform/Log.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace vantry::LedgerPasses {

using AppsServiceLogs::ledgerLog;

Survey launchPass(AppLedgerStore& ledger, const std::vector<InstalledApp>& installed, Date now) {
    std::vector<AppLedgerRecord> all = ledger.records();
    std::vector<AppLedgerRecord> fresh;
    for (const auto& app : unrecordedApps(installed, all)) {
        AppLedgerRecord record;
        record.identity = cachedFootprintIdentity(app);
        record.bundlePath = app.bundlePath;
        record.displayVersion = app.version;
        record.firstSeen = app.installDate.value_or(now);
        record.lastSeen = now;
        // The record carries no icon or size, so for an app that is not a system app the upkeep
        // after a scan finds it incomplete and rebuilds it.
        fresh.push_back(std::move(record));
    }
    // With nothing new the ledger is not written, and the records read at the start are returned.
    if (!fresh.empty()) {
        all = ledger.upsert(fresh);
        for (const auto& record : fresh) {
            ledgerLog().notice("{} is new here \u2014 written down before it can go", pub(record.identity.displayName));
        }
    }
    return {all, presentApps(all, installed)};
}

std::vector<BundleOnDisk> presentApps(const std::vector<AppLedgerRecord>& records,
                                      const std::vector<InstalledApp>& installed) {
    std::vector<BundleOnDisk> present;
    std::set<std::string> paths;
    for (const auto& app : installed) {
        // Installed apps are taken as present without a look at the disk; only ledger records are
        // checked there.
        present.push_back({app.bundlePath, app.bundleId, std::nullopt, app.name});
        paths.insert(app.bundlePath);
    }
    for (const auto& record : records) {
        if (paths.contains(record.bundlePath)) continue;
        std::error_code error;
        // With the error_code overload, a path that cannot be examined counts as absent instead of
        // throwing.
        if (!std::filesystem::exists(record.bundlePath, error)) continue;
        present.push_back({record.bundlePath, record.identity.bundleID, record.identity.teamID,
                           record.identity.displayName});
        paths.insert(record.bundlePath);
    }
    return present;
}

bool isPresentAgain(const AppLedgerRecord& record, const std::vector<BundleOnDisk>& presence) {
    // A missing identifier becomes an empty string, which never matches, so such a record is found
    // only by its path. Otherwise case is ignored: com.example.App matches com.example.app even at
    // another path.
    const auto id = record.identity.bundleID ? lowercased(*record.identity.bundleID) : std::string();
    return std::ranges::any_of(presence, [&](const BundleOnDisk& present) {
        if (present.bundlePath == record.bundlePath) return true;
        return !id.empty() && present.bundleID && lowercased(*present.bundleID) == id;
    });
}

}  // namespace vantry::LedgerPasses
