#include "model/services/QuickToolsState.h"

#include "base/services/StateFields.h"

#include <algorithm>

namespace vantry {

namespace {

constexpr std::size_t kPopoverLimit = 8;
constexpr std::size_t kPopoverShownWithMore = 7;

}  // namespace

QuickToolsState::QuickToolsState(QObject* parent) : QObject(parent) {}

std::vector<QuickToolID> QuickToolsState::shownTools() const {
    std::vector<QuickToolID> shown;
    for (QuickToolID tool : values_.order)
        if (!isAbsent(tool)) shown.push_back(tool);
    return shown;
}

std::vector<QuickToolID> QuickToolsState::popoverTools() const {
    const auto order = shownTools();
    if (order.size() <= kPopoverLimit) return order;
    return {order.begin(), order.begin() + kPopoverShownWithMore};
}

std::vector<QuickToolID> QuickToolsState::moreTools() const {
    const auto order = shownTools();
    if (order.size() <= kPopoverLimit) return {};
    return {order.begin() + kPopoverShownWithMore, order.end()};
}

bool QuickToolsState::isAbsent(QuickToolID tool) const {
    return std::find(absentTools_.begin(), absentTools_.end(), tool) != absentTools_.end();
}

void QuickToolsState::setAbsentTools(std::vector<QuickToolID> tools) {
    std::sort(tools.begin(), tools.end());
    tools.erase(std::unique(tools.begin(), tools.end()), tools.end());
    if (!assignIfChanged(absentTools_, std::move(tools))) return;
    emit fieldChanged(Field::absentTools);
    emit changed();
}

namespace {

std::optional<std::string> wordsOf(const std::map<QuickToolID, std::string>& words, QuickToolID tool) {
    const auto found = words.find(tool);
    if (found == words.end()) return std::nullopt;
    return found->second;
}

// Writes or takes away a tool's words; whether that changed them.
bool setWordsOf(std::map<QuickToolID, std::string>& words, QuickToolID tool, std::optional<std::string> text) {
    auto changed = words;
    if (text) {
        changed[tool] = std::move(*text);
    } else {
        changed.erase(tool);
    }
    return assignIfChanged(words, std::move(changed));
}

}  // namespace

std::optional<std::string> QuickToolsState::unavailableReason(QuickToolID tool) const { return wordsOf(unavailable_, tool); }

void QuickToolsState::setUnavailable(QuickToolID tool, std::optional<std::string> reason) {
    if (!setWordsOf(unavailable_, tool, std::move(reason))) return;
    emit fieldChanged(Field::unavailableTools);
    emit this->changed();
}

std::optional<std::string> QuickToolsState::waitingWords(QuickToolID tool) const { return wordsOf(waiting_, tool); }

void QuickToolsState::setWaiting(QuickToolID tool, std::optional<std::string> words) {
    if (!setWordsOf(waiting_, tool, std::move(words))) return;
    emit fieldChanged(Field::waitingTools);
    emit changed();
}

void QuickToolsState::setValues(const QuickToolsValues& values) {
    std::vector<Field> differing;
    if (values_.order != values.order) differing.push_back(Field::order);
    if (!(values_.presentationConfig == values.presentationConfig)) differing.push_back(Field::presentationConfig);
    if (values_.focusShortcutName != values.focusShortcutName) differing.push_back(Field::focusShortcutName);
    if (differing.empty()) return;
    values_ = values;
    for (Field field : differing) emit fieldChanged(field);
    emit changed();
}

void QuickToolsState::setPresentationConfig(const PresentationConfig& config) {
    values_.presentationConfig = config;
    emit fieldChanged(Field::presentationConfig);
    emit changed();
}

void QuickToolsState::setFocusShortcutName(std::string name) {
    if (!assignIfChanged(values_.focusShortcutName, std::move(name))) return;
    emit fieldChanged(Field::focusShortcutName);
    emit changed();
}

void QuickToolsState::setAwakeEnabled(bool enabled) {
    if (!assignIfChanged(awakeEnabled_, enabled)) return;
    emit fieldChanged(Field::awakeEnabled);
    emit awakeChanged();
}

void QuickToolsState::setAwakeConfig(const AwakeConfig& config) {
    if (!assignIfChanged(awakeConfig_, config)) return;
    emit fieldChanged(Field::awakeConfig);
    emit awakeChanged();
}

void QuickToolsState::setAwakeUntil(std::optional<Date> until) {
    if (!assignIfChanged(awakeUntil_, until)) return;
    emit fieldChanged(Field::awakeUntil);
    emit awakeChanged();
}

void QuickToolsState::setAwakeScreenAvailable(bool available) {
    if (!assignIfChanged(awakeScreenAvailable_, available)) return;
    emit fieldChanged(Field::awakeScreenAvailable);
    emit awakeChanged();
}

void QuickToolsState::setPresentationActive(bool active) {
    if (!assignIfChanged(presentationActive_, active)) return;
    emit fieldChanged(Field::presentationActive);
    emit liveChanged();
}

void QuickToolsState::setMicMuted(bool muted) {
    if (!assignIfChanged(micMuted_, muted)) return;
    emit fieldChanged(Field::micMuted);
    emit liveChanged();
}

void QuickToolsState::setHiddenFilesShown(bool shown) {
    if (!assignIfChanged(hiddenFilesShown_, shown)) return;
    emit fieldChanged(Field::hiddenFilesShown);
    emit liveChanged();
}

}  // namespace vantry
