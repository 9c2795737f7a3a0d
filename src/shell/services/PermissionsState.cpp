/*
 * Keeps the statuses in a map that setStatus() fills and status() reads, with notDetermined
 * answering for a missing entry.
 */
#include "shell/services/PermissionsState.h"

namespace vantry {

PermissionsState::PermissionsState(QObject* parent) : QObject(parent) {}

PermissionStatus PermissionsState::status(PermissionID id) const {
    auto found = known_.find(id);
    return found == known_.end() ? PermissionStatus::notDetermined : found->second;
}

void PermissionsState::setStatus(PermissionID id, PermissionStatus status) {
    auto [entry, inserted] = known_.try_emplace(id, status);
    if (!inserted) {
        if (entry->second == status) return;
        entry->second = status;
    }
    // A first write notifies even for notDetermined, since known() gains an entry.
    emit knownChanged();
}

}  // namespace vantry
