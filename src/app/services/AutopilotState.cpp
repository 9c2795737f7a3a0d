#include "app/services/AutopilotState.h"

#include "base/services/StateFields.h"

namespace vantry {

AutopilotState::AutopilotState(QObject* parent) : QObject(parent) {}

void AutopilotState::setValues(const AutopilotValues& values) {
    std::vector<Field> differing;
    forEachStoredField([&](Field field, auto member) {
        if (!(values_.*member == values.*member)) differing.push_back(field);
    });
    if (differing.empty()) return;
    values_ = values;
    for (Field field : differing) notify(field);
    emit changed();
}

void AutopilotState::flip(bool AutopilotValues::*member) {
    values_.*member = !(values_.*member);
    notify(fieldOf(member));
    emit changed();
}

void AutopilotState::setBuildPhase(BuildPhase phase) {
    if (!assignIfChanged(buildPhase_, phase)) return;
    notify(Field::buildPhase);
    emit buildPhaseChanged();
}

// Records are not compared: every write notifies.
void AutopilotState::setTodaySweeps(std::vector<AutopilotSweep> sweeps) {
    todaySweeps_ = std::move(sweeps);
    notify(Field::todaySweeps);
    emit sweepsChanged();
}

void AutopilotState::setFreedTodayGB(double gigabytes) {
    if (!assignIfChanged(freedTodayGB_, gigabytes)) return;
    notify(Field::freedTodayGB);
    emit sweepsChanged();
}

void AutopilotState::setBuildLog(std::vector<BuildLogEntry> log) {
    buildLog_ = std::move(log);
    notify(Field::buildLog);
}

void AutopilotState::appendBuildLog(BuildLogEntry entry) {
    buildLog_.push_back(std::move(entry));
    notify(Field::buildLog);
}

}  // namespace vantry
