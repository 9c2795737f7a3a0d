#include "disk/services/DiskState.h"

#include "monitoring/services/StateFields.h"

namespace vantry {

DiskState::DiskState(QObject* parent) : QObject(parent) {}

void DiskState::setStorageSegments(std::vector<StorageSegment> segments) {
    storageSegments_ = std::move(segments);
    emit storageSegmentsChanged();
}

void DiskState::setDotfiles(std::vector<DotfileEntry> entries) {
    dotfiles_ = std::move(entries);
    emit dotfilesChanged();
}

void DiskState::setLeftoverScanning(bool scanning) {
    if (assignIfChanged(leftoverScanning_, scanning)) emit leftoversChanged();
}

void DiskState::setLeftoverScanned(bool scanned) {
    if (assignIfChanged(leftoverScanned_, scanned)) emit leftoversChanged();
}

}  // namespace vantry
