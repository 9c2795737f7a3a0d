#include "model/services/PowerState.h"

#include "base/services/StateFields.h"

#include <algorithm>

namespace vantry {

PowerState::PowerState(QObject* parent) : QObject(parent) {}

void PowerState::setHelperApproved(bool approved) {
    if (assignIfChanged(helperApproved_, approved)) emit helperChanged();
}
void PowerState::setHelperReachable(bool reachable) {
    if (assignIfChanged(helperReachable_, reachable)) emit helperChanged();
}
void PowerState::setFanDaemonState(FanDaemonState state) {
    if (assignIfChanged(fanDaemonState_, state)) emit fansChanged();
}
void PowerState::setFanCapabilities(std::vector<FanCapability> capabilities) {
    if (assignIfChanged(fanCapabilities_, std::move(capabilities))) emit fansChanged();
}
void PowerState::setFanMode(FanMode mode) {
    if (assignIfChanged(fanMode_, mode)) emit fansChanged();
}
void PowerState::setFanBusy(bool busy) {
    if (assignIfChanged(fanBusy_, busy)) emit fansChanged();
}
bool PowerState::hasControllableFan() const {
    return std::any_of(fanCapabilities_.begin(), fanCapabilities_.end(),
                       [](const FanCapability& fan) { return fan.controllable; });
}
void PowerState::setEnergyMode(EnergyMode mode) {
    if (assignIfChanged(energyMode_, mode)) emit energyChanged();
}
void PowerState::setEnergyModes(std::vector<EnergyMode> modes) {
    if (assignIfChanged(energyModes_, std::move(modes))) emit energyChanged();
}
void PowerState::setEnergyBusy(bool busy) {
    if (assignIfChanged(energyBusy_, busy)) emit energyChanged();
}

}  // namespace vantry
