#include "model/services/PowerState.h"

#include "base/services/StateFields.h"

#include <algorithm>

namespace vantry {

PowerState::PowerState(QObject* parent) : QObject(parent) {}

void PowerState::setHelperApproved(bool approved) {
    if (!assignIfChanged(helperApproved_, approved)) return;
    emit fieldChanged(Field::helperApproved);
    emit helperChanged();
}
void PowerState::setHelperReachable(bool reachable) {
    if (!assignIfChanged(helperReachable_, reachable)) return;
    emit fieldChanged(Field::helperReachable);
    emit helperChanged();
}
void PowerState::setFanDaemonState(FanDaemonState state) {
    if (!assignIfChanged(fanDaemonState_, state)) return;
    emit fieldChanged(Field::fanDaemonState);
    emit fansChanged();
}
void PowerState::setFanCapabilities(std::vector<FanCapability> capabilities) {
    // Records are not compared: every write notifies.
    fanCapabilities_ = std::move(capabilities);
    emit fieldChanged(Field::fanCapabilities);
    emit fansChanged();
}
void PowerState::setFanMode(FanMode mode) {
    if (!assignIfChanged(fanMode_, mode)) return;
    emit fieldChanged(Field::fanMode);
    emit fansChanged();
}
void PowerState::setFanBusy(bool busy) {
    if (!assignIfChanged(fanBusy_, busy)) return;
    emit fieldChanged(Field::fanBusy);
    emit fansChanged();
}
bool PowerState::hasControllableFan() const {
    return std::any_of(fanCapabilities_.begin(), fanCapabilities_.end(),
                       [](const FanCapability& fan) { return fan.controllable; });
}
void PowerState::setEnergyMode(EnergyMode mode) {
    if (!assignIfChanged(energyMode_, mode)) return;
    emit fieldChanged(Field::energyMode);
    emit energyChanged();
}
void PowerState::setEnergyModes(std::vector<EnergyMode> modes) {
    if (!assignIfChanged(energyModes_, std::move(modes))) return;
    emit fieldChanged(Field::energyModes);
    emit energyChanged();
}
void PowerState::setEnergyBusy(bool busy) {
    if (!assignIfChanged(energyBusy_, busy)) return;
    emit fieldChanged(Field::energyBusy);
    emit energyChanged();
}
void PowerState::setEnergyUnavailable(std::string reason) {
    if (!assignIfChanged(energyUnavailable_, std::move(reason))) return;
    emit fieldChanged(Field::energyUnavailable);
    emit energyChanged();
}

}  // namespace vantry
