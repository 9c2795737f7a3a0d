/*
 * Each setter stores the new value before it emits, so a slot that reads the getters already sees
 * it; an unchanged value stays silent except for the sweeps.
 */
#include "shell/services/AutopilotState.h"

#include "base/services/StateFields.h"

namespace vantry {

AutopilotState::AutopilotState(QObject* parent) : QObject(parent) {}

void AutopilotState::setValues(const AutopilotValues& values) {
    if (assignIfChanged(values_, values)) emit changed();
}

void AutopilotState::setBuildPhase(BuildPhase phase) {
    if (assignIfChanged(buildPhase_, phase)) emit buildPhaseChanged();
}

// Sweeps have no equality of their own: every write notifies.
void AutopilotState::setTodaySweeps(std::vector<AutopilotSweep> sweeps) {
    todaySweeps_ = std::move(sweeps);
    emit sweepsChanged();
}

// Shares sweepsChanged with the sweeps, so one listener covers both, and writing both can notify
// twice.
void AutopilotState::setFreedTodayGB(double gigabytes) {
    if (assignIfChanged(freedTodayGB_, gigabytes)) emit sweepsChanged();
}

}  // namespace vantry
