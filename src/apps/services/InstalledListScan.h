#pragma once

#include "apps/services/AppsServiceParts.h"
#include "apps/services/LedgerPasses.h"
#include "base/Dates.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class OwnedWork;

// What the installed-apps scan is handed by the service it runs for.
struct InstalledListScanReach {
    AppsServiceParts& parts;
    OwnedWork& offMain;
    // The startup items read through the permission gate.
    std::function<void()> readStartupItems;
    // After the ledger is written: its indexes, then what is gone, quietly.
    std::function<void(const std::vector<AppLedgerRecord>& records)> publishLedgerIndexes;
    std::function<void(std::vector<AppLedgerRecord> departed, bool quietly, const std::vector<BundleOnDisk>* presence)>
        publishDepartures;
};

// The installed-apps list: scanned on the background lane, published phase
// by phase (the listing, bundle sizes, associated sizes, developers,
// Homebrew casks), its developer names and cask tokens kept for the life of
// the process, and the ledger's upkeep after each scan. A newer scan, or
// apps taken off the list, stops an older scan's publishing.
class InstalledListScan : public QObject {
public:
    explicit InstalledListScan(InstalledListScanReach reach);

    void refresh();
    void refreshIfStale(Date now);
    // The list with developer names and cask tokens from the scan's caches.
    std::vector<InstalledApp> decorated(std::vector<InstalledApp> apps) const;
    // Takes apps just uninstalled out of the list (and ends a running scan's publishing).
    void forget(const std::set<std::string>& ids);
    // After a scan (or an arrival's measuring): every app that is not a
    // system app written into the ledger (records rebuilt only where the
    // version, icon or size changed), then what is gone published, quietly.
    // A newer scan stops an older upkeep before it writes or publishes.
    void ledgerUpkeepAfterScan(std::vector<InstalledApp> apps, int generation, Date date);
    // Developers, read once per bundle path for the life of the process: the
    // apps' paths not read yet. False when `current` no longer holds after.
    static QCoro::Task<bool> readNewDevelopers(QPointer<InstalledListScan> self, std::vector<InstalledApp> apps,
                                               std::function<bool()> current);

    int generation() const { return scanGeneration_; }
    bool hasCompleted() const { return lastScanCompleted_.has_value(); }
    // Raised whenever Vantry takes apps off the installed list.
    int listEpoch() const { return listEpoch_; }
    void listShortened() { ++listEpoch_; }

private:
    static QCoro::Task<> runScan(QPointer<InstalledListScan> self, int generation);
    static QCoro::Task<> readLastUseAgain(QPointer<InstalledListScan> self, int generation, int epoch);
    static QCoro::Task<> runLedgerUpkeep(QPointer<InstalledListScan> self, std::vector<InstalledApp> apps,
                                         int generation, Date date);

    AppsServiceParts& parts_;
    OwnedWork& offMain_;
    InstalledListScanReach reach_;
    int scanGeneration_ = 0;
    std::optional<Date> lastScanCompleted_;
    int listEpoch_ = 0;
    std::map<std::string, std::string> developerByPath_;
    std::map<std::string, std::string> caskTokenByPath_;
    std::vector<CaskManifest> caskManifests_;
};

}  // namespace vantry
