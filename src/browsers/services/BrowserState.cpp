/*
 * Holds the inventory and the two scan flags and announces them through two signals, scanChanged
 * for the flags and inventoryChanged for the rest. The setters signal one by one, so a listener
 * may see a new browser list beside an old refusal until the writer is done.
 */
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

void BrowserState::setDetected(std::vector<DetectedBrowser> detected) {
    if (assignIfChanged(detected_, std::move(detected))) emit inventoryChanged();
}

void BrowserState::setUnreadable(std::vector<UnreadableBrowser> unreadable) {
    if (assignIfChanged(unreadable_, std::move(unreadable))) emit inventoryChanged();
}

void BrowserState::setAccessRefused(bool refused) {
    if (assignIfChanged(accessRefused_, refused)) emit inventoryChanged();
}

// Worked out from the fields at each call, so it has no signal of its own: either signal can mean
// a new phase.
BrowserScanPhase BrowserState::scanPhase() const {
    return BrowserScanPhase::of(scanning_, scanned_, accessRefused_, detected_, unreadable_);
}

}  // namespace vantry
