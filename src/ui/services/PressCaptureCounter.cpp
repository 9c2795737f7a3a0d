/*
 * Sends each change through setHolders, which stores the count before it emits.
 */
#include "ui/services/PressCaptureCounter.h"

#include <algorithm>

namespace vantry {

void PressCaptureCounter::setHolders(int holders) {
    // Clamped before comparing: at 0, adjust(false) passes -1, which becomes 0 and emits nothing.
    holders = std::max(holders, 0);
    if (holders == holders_) return;
    holders_ = holders;
    emit holdersChanged(holders_);
}

void PressCaptureCounter::adjust(bool engaged) {
    setHolders(holders_ + (engaged ? 1 : -1));
}

}  // namespace vantry
