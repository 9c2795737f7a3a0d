#pragma once

#include "apps/AppLedgerRecord.h"
#include "apps/AppLedgerStore.h"
#include "base/Dates.h"
#include "model/InstalledApp.h"

#include <vector>

namespace vantry::LedgerPasses {

// The ledger's records after a pass, and the apps found on disk.
struct Survey {
    std::vector<AppLedgerRecord> records;
    std::vector<BundleOnDisk> onDisk;
};

// The ledger written with the installed apps it does not know, matched
// against what is on disk (off the main thread).
Survey launchPass(AppLedgerStore& ledger, const std::vector<InstalledApp>& installed, Date now);
// The installed apps and the ledger records whose paths still exist.
std::vector<BundleOnDisk> presentApps(const std::vector<AppLedgerRecord>& records,
                                      const std::vector<InstalledApp>& installed);
// Whether a departed app is found again among the apps installed now.
bool isPresentAgain(const AppLedgerRecord& record, const std::vector<BundleOnDisk>& presence);

}  // namespace vantry::LedgerPasses
