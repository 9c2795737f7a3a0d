#include "overview/services/OverviewState.h"

#include "base/services/StateFields.h"

namespace vantry {

OverviewState::OverviewState(QObject* parent) : QObject(parent) {}

void OverviewState::setBaselines(Baselines baselines) {
    if (assignIfChanged(baselines_, std::move(baselines))) emit baselinesChanged();
}

void OverviewState::setTrash(std::optional<BenchFolder> trash) {
    if (assignIfChanged(trash_, std::move(trash))) emit trashChanged();
}

void OverviewState::setBinReadAt(std::optional<Date> date) {
    if (assignIfChanged(binReadAt_, date)) emit trashChanged();
}

void OverviewState::setStorageHistory(std::vector<StorageSample> history) {
    if (assignIfChanged(storageHistory_, std::move(history))) emit storageHistoryChanged();
}

void OverviewState::setPermissionGrants(std::vector<PermissionGrant> grants) {
    if (assignIfChanged(permissionGrants_, std::move(grants))) emit permissionGrantsChanged();
}

}  // namespace vantry
