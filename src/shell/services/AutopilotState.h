#pragma once

#include "model/AutopilotSweep.h"
#include "model/BuildPhase.h"
#include "model/SettingsPersistence.h"

#include <QObject>

#include <vector>

namespace vantry {

// Autopilot's switches (stored settings) and what it did today. Main thread
// only; a write notifies only when it changes a value.
class AutopilotState : public QObject {
    Q_OBJECT
public:
    explicit AutopilotState(QObject* parent = nullptr);

    const AutopilotValues& values() const { return values_; }
    void setValues(const AutopilotValues& values);
    bool enabled() const { return values_.enabled; }

    BuildPhase buildPhase() const { return buildPhase_; }
    void setBuildPhase(BuildPhase phase);

    const std::vector<AutopilotSweep>& todaySweeps() const { return todaySweeps_; }
    void setTodaySweeps(std::vector<AutopilotSweep> sweeps);
    double freedTodayGB() const { return freedTodayGB_; }
    void setFreedTodayGB(double gigabytes);

signals:
    void changed();
    void buildPhaseChanged();
    void sweepsChanged();

private:
    AutopilotValues values_;
    BuildPhase buildPhase_ = BuildPhase::watching;
    std::vector<AutopilotSweep> todaySweeps_;
    double freedTodayGB_ = 0;
};

}  // namespace vantry
