#pragma once

#include "base/Dates.h"
#include "model/StorageSample.h"
#include "overview/BenchFolder.h"
#include "overview/PermissionsReading.h"
#include "system/Usual.h"

#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The overview's slow readings. Main thread only; a write notifies only on a
// change.
class OverviewState : public QObject {
    Q_OBJECT
public:
    using Baselines = std::map<std::string, std::vector<BaselineDay>>;

    explicit OverviewState(QObject* parent = nullptr);

    // What is usual for each reading, by the reading's name.
    const Baselines& baselines() const { return baselines_; }
    void setBaselines(Baselines baselines);

    // What the Trash holds, as the disk service last measured it; absent
    // when it could not be measured. Notifies only on a change.
    const std::optional<BenchFolder>& trash() const { return trash_; }
    void setTrash(std::optional<BenchFolder> trash);
    const std::optional<Date>& binReadAt() const { return binReadAt_; }
    void setBinReadAt(std::optional<Date> date);

    // The startup volume's daily free space, oldest first, as the monitoring
    // coordinator's hourly reading last recorded it.
    const std::vector<StorageSample>& storageHistory() const { return storageHistory_; }
    void setStorageHistory(std::vector<StorageSample> history);
    // Other apps' privacy grants, for the permissions tile's reading; empty
    // until something reads them. Notifies only on a change.
    const std::vector<PermissionGrant>& permissionGrants() const { return permissionGrants_; }
    void setPermissionGrants(std::vector<PermissionGrant> grants);

signals:
    void baselinesChanged();
    void trashChanged();
    void storageHistoryChanged();
    void permissionGrantsChanged();

private:
    Baselines baselines_;
    std::optional<BenchFolder> trash_;
    std::optional<Date> binReadAt_;
    std::vector<StorageSample> storageHistory_;
    std::vector<PermissionGrant> permissionGrants_;
};

}  // namespace vantry
