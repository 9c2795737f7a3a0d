#include "apps/services/AppsState.h"

#include "monitoring/services/StateFields.h"

namespace vantry {

AppsState::AppsState(QObject* parent) : QObject(parent) {}

void AppsState::setIgnoredUpdates(std::set<std::string> ignored) {
    if (assignIfChanged(ignoredUpdates_, std::move(ignored))) emit ignoredUpdatesChanged();
}

void AppsState::setUpdatesChecking(bool checking) {
    if (assignIfChanged(updatesChecking_, checking)) emit updatesCheckingChanged();
}

}  // namespace vantry
