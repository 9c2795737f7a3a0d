#pragma once

// moc cannot read the concepts these headers use; it needs none of them.
#ifndef Q_MOC_RUN
#include "model/EnergyMode.h"
#include "model/FanDaemonState.h"
#include "model/FanMode.h"
#endif
#include "privileged/FanCapability.h"

#include <QObject>

#include <string>
#include <vector>

namespace vantry {

// What the fan and energy features publish for the views: the helper's
// standing, the fans and their mode, the energy modes. Each field is
// observed on its own (`fieldChanged`); every setter notifies only on a
// change, except the fans' records, which notify on every write. Main
// thread only.
class PowerState : public QObject {
    Q_OBJECT
public:
    enum class Field {
        helperApproved,
        helperReachable,
        fanDaemonState,
        fanCapabilities,
        fanMode,
        fanBusy,
        energyMode,
        energyModes,
        energyBusy,
        energyUnavailable,
    };
    Q_ENUM(Field)

    explicit PowerState(QObject* parent = nullptr);

    bool helperApproved() const { return helperApproved_; }
    void setHelperApproved(bool approved);
    bool helperReachable() const { return helperReachable_; }
    void setHelperReachable(bool reachable);

    FanDaemonState fanDaemonState() const { return fanDaemonState_; }
    void setFanDaemonState(FanDaemonState state);
    const std::vector<FanCapability>& fanCapabilities() const { return fanCapabilities_; }
    void setFanCapabilities(std::vector<FanCapability> capabilities);
    FanMode fanMode() const { return fanMode_; }
    void setFanMode(FanMode mode);
    bool fanBusy() const { return fanBusy_; }
    void setFanBusy(bool busy);
    // At least one fan takes a mode.
    bool hasControllableFan() const;

    EnergyMode energyMode() const { return energyMode_; }
    void setEnergyMode(EnergyMode mode);
    const std::vector<EnergyMode>& energyModes() const { return energyModes_; }
    void setEnergyModes(std::vector<EnergyMode> modes);
    bool energyBusy() const { return energyBusy_; }
    void setEnergyBusy(bool busy);
    // Why no mode can be offered ("" while the modes can be read); the
    // modes are then empty.
    const std::string& energyUnavailable() const { return energyUnavailable_; }
    void setEnergyUnavailable(std::string reason);

signals:
    void fieldChanged(vantry::PowerState::Field field);
    void helperChanged();
    void fansChanged();
    void energyChanged();

private:
    bool helperApproved_ = false;
    bool helperReachable_ = false;
    FanDaemonState fanDaemonState_ = FanDaemonState::notRegistered;
    std::vector<FanCapability> fanCapabilities_;
    FanMode fanMode_ = FanMode::automatic;
    bool fanBusy_ = false;
    EnergyMode energyMode_ = EnergyMode::automatic;
    std::vector<EnergyMode> energyModes_{EnergyMode::automatic};
    bool energyBusy_ = false;
    std::string energyUnavailable_;
};

}  // namespace vantry
