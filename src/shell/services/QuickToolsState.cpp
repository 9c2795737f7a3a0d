/*
 * Stores each value before emitting its own signal, so switching Keep Awake does not disturb
 * listeners of the stored choices.
 */
#include "shell/services/QuickToolsState.h"

#include "monitoring/services/StateFields.h"

namespace vantry {

QuickToolsState::QuickToolsState(QObject* parent) : QObject(parent) {}

void QuickToolsState::setValues(const QuickToolsValues& values) {
    if (assignIfChanged(values_, values)) emit changed();
}

void QuickToolsState::setAwakeEnabled(bool enabled) {
    if (assignIfChanged(awakeEnabled_, enabled)) emit awakeChanged();
}

}  // namespace vantry
