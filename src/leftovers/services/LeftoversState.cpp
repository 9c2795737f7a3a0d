#include "leftovers/services/LeftoversState.h"

#include "base/services/StateFields.h"

namespace vantry {

LeftoversState::LeftoversState(QObject* parent) : QObject(parent) {}

void LeftoversState::setLeftoverScanning(bool scanning) {
    if (assignIfChanged(leftoverScanning_, scanning)) emit leftoversChanged();
}

void LeftoversState::setLeftoverScanned(bool scanned) {
    if (assignIfChanged(leftoverScanned_, scanned)) emit leftoversChanged();
}

void LeftoversState::setDepartedNames(std::vector<std::string> names) {
    if (assignIfChanged(departedNames_, std::move(names))) emit leftoversChanged();
}

void LeftoversState::setHeldNames(std::vector<std::string> names) {
    if (assignIfChanged(heldNames_, std::move(names))) emit leftoversChanged();
}

void LeftoversState::setLeftoverProgress(std::optional<LeftoverScanProgress> progress) {
    if (assignIfChanged(leftoverProgress_, std::move(progress))) emit leftoversChanged();
}

void LeftoversState::setLeftoverScan(std::optional<LeftoverScan> scan) {
    if (assignIfChanged(leftoverScan_, std::move(scan))) emit leftoversChanged();
}

void LeftoversState::setLeftoverInside(const std::string& id, std::vector<LeftoverChild> children, int unreachable) {
    leftoverInside_[id] = std::move(children);
    leftoverInsideUnreachable_[id] = unreachable;
    emit leftoversChanged();
}

}  // namespace vantry
