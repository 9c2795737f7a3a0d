#include "model/services/SettingsState.h"

namespace vantry {

SettingsState::SettingsState(QObject* parent) : QObject(parent) {}

void SettingsState::setValues(const SettingsValues& values) {
    if (values_ == values) return;
    bool featuresDiffer = values_.features != values.features;
    values_ = values;
    if (featuresDiffer) emit featuresChanged();
    emit changed();
}

void SettingsState::setLaunchAtLogin(bool enabled) {
    if (launchAtLogin_ == enabled) return;
    launchAtLogin_ = enabled;
    emit changed();
}

}  // namespace vantry
