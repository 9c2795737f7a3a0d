#include "browsers/services/BrowserState.h"

#include "base/services/StateFields.h"

namespace vantry {

BrowserState::BrowserState(QObject* parent) : QObject(parent) {}

void BrowserState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit scanChanged();
}

void BrowserState::setScanned(bool scanned) {
    if (assignIfChanged(scanned_, scanned)) emit scanChanged();
}

}  // namespace vantry
