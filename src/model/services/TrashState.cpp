#include "model/services/TrashState.h"

#include "base/services/StateFields.h"

namespace vantry {

TrashState::TrashState(QObject* parent) : QObject(parent) {}

void TrashState::setEmptyingTrash(bool emptying) {
    if (assignIfChanged(emptyingTrash_, emptying)) emit trashChanged();
}

void TrashState::setEmptyTrashPromptGB(std::optional<double> gigabytes) {
    if (assignIfChanged(emptyTrashPromptGB_, std::move(gigabytes))) emit trashChanged();
}

void TrashState::setBinNeedsGrant(std::optional<PermissionID> permission) {
    if (assignIfChanged(binNeedsGrant_, std::move(permission))) emit trashChanged();
}

}  // namespace vantry
