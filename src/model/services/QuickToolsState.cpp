#include "model/services/QuickToolsState.h"

#include "base/services/StateFields.h"

namespace vantry {

QuickToolsState::QuickToolsState(QObject* parent) : QObject(parent) {}

void QuickToolsState::setValues(const QuickToolsValues& values) {
    if (assignIfChanged(values_, values)) emit changed();
}

void QuickToolsState::setPresentationConfig(const PresentationConfig& config) {
    values_.presentationConfig = config;
    emit changed();
}

void QuickToolsState::setFocusShortcutName(std::string name) {
    if (assignIfChanged(values_.focusShortcutName, std::move(name))) emit changed();
}

void QuickToolsState::setAwakeEnabled(bool enabled) {
    if (assignIfChanged(awakeEnabled_, enabled)) emit awakeChanged();
}

void QuickToolsState::setAwakeConfig(const AwakeConfig& config) {
    if (assignIfChanged(awakeConfig_, config)) emit awakeChanged();
}

void QuickToolsState::setPresentationActive(bool active) {
    if (assignIfChanged(presentationActive_, active)) emit liveChanged();
}

void QuickToolsState::setMicMuted(bool muted) {
    if (assignIfChanged(micMuted_, muted)) emit liveChanged();
}

void QuickToolsState::setHiddenFilesShown(bool shown) {
    if (assignIfChanged(hiddenFilesShown_, shown)) emit liveChanged();
}

}  // namespace vantry
