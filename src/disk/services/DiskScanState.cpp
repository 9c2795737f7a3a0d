#include "disk/services/DiskScanState.h"

#include "monitoring/services/StateFields.h"

namespace vantry {

DiskScanState::DiskScanState(QObject* parent) : QObject(parent) {}

void DiskScanState::setSelection(DiskSelection selection) {
    if (assignIfChanged(selection_, std::move(selection))) emit selectionChanged();
}

}  // namespace vantry
