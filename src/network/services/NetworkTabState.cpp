#include "network/services/NetworkTabState.h"

#include "base/services/StateFields.h"

namespace vantry {

NetworkTabState::NetworkTabState(QObject* parent) : QObject(parent) {}

void NetworkTabState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit scanChanged();
}

void NetworkTabState::setUsageScanning(bool scanning) {
    if (assignIfChanged(usageScanning_, scanning)) emit scanChanged();
}

}  // namespace vantry
