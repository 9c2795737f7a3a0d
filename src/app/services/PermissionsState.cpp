#include "app/services/PermissionsState.h"

#include "app/PermissionCatalog.h"

namespace vantry {

PermissionsState::PermissionsState(QObject* parent) : QObject(parent) {}

PermissionStatus PermissionsState::status(PermissionID id) const {
    auto found = known_.find(id);
    return found == known_.end() ? PermissionStatus::notDetermined : found->second;
}

void PermissionsState::record(PermissionID id, PermissionStatus status) {
    known_[id] = status;
    emit knownChanged();
    if (status != PermissionStatus::granted) return;
    awaitingGrant_.erase(id);
    emit awaitingGrantChanged();
    pendingRelaunch_.erase(id);
    emit pendingRelaunchChanged();
    if (id == PermissionID::automation) setAutomationTarget(std::nullopt);
}

void PermissionsState::recordObservedDenial(PermissionID id, std::optional<std::string> target) {
    record(id, PermissionStatus::denied);
    if (target) setAutomationTarget(std::move(target));
    if (PermissionDescriptor::forID(id).requiresRelaunch) insertPendingRelaunch(id);
}

void PermissionsState::recordAppleEvents(const AppleEventsOutcome& outcome) {
    using Kind = AppleEventsOutcome::Kind;
    switch (outcome.kind) {
        case Kind::denied: recordObservedDenial(PermissionID::automation, outcome.target); return;
        case Kind::consentRequired:
            record(PermissionID::automation, PermissionStatus::notDetermined);
            if (outcome.target) setAutomationTarget(outcome.target);
            return;
        case Kind::ok: {
            const bool observed =
                PermissionDescriptor::forID(PermissionID::automation).detection == PermissionDetection::observed;
            if (observed && status(PermissionID::automation) == PermissionStatus::denied) {
                record(PermissionID::automation, PermissionStatus::granted);
            }
            return;
        }
        case Kind::failed: return;
    }
}

void PermissionsState::setAutomationTarget(std::optional<std::string> target) {
    if (automationTarget_ == target) return;
    automationTarget_ = std::move(target);
    emit automationTargetChanged();
}

void PermissionsState::insertAwaitingGrant(PermissionID id) {
    awaitingGrant_.insert(id);
    emit awaitingGrantChanged();
}

void PermissionsState::removeAwaitingGrant(PermissionID id) {
    awaitingGrant_.erase(id);
    emit awaitingGrantChanged();
}

void PermissionsState::insertPendingRelaunch(PermissionID id) {
    pendingRelaunch_.insert(id);
    emit pendingRelaunchChanged();
}

}  // namespace vantry
