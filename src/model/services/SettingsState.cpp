#include "model/services/SettingsState.h"

#include <vector>

namespace vantry {

SettingsState::SettingsState(QObject* parent) : QObject(parent) {}

void SettingsState::notify(Field field) {
    emit fieldChanged(field);
    if (field == Field::features) emit featuresChanged();
    emit changed();
}

void SettingsState::setValues(const SettingsValues& values) {
    std::vector<Field> differing;
    forEachStoredField([&](Field field, auto member) {
        if (!(values_.*member == values.*member)) differing.push_back(field);
    });
    if (differing.empty()) return;
    values_ = values;
    for (Field field : differing) {
        emit fieldChanged(field);
        if (field == Field::features) emit featuresChanged();
    }
    emit changed();
}

void SettingsState::flip(bool SettingsValues::*member) {
    values_.*member = !(values_.*member);
    notify(fieldOf(member));
}

void SettingsState::setLaunchAtLogin(bool enabled) {
    if (launchAtLogin_ == enabled) return;
    launchAtLogin_ = enabled;
    notify(Field::launchAtLogin);
}

}  // namespace vantry
