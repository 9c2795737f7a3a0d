#pragma once

#include "quicktools/QuickToolOptions.h"

namespace vantry {

class QuickToolsServicing;
class QuickToolsState;

// Carries out a chosen Keep Awake row. A duration row stores its duration in
// the quick tools state's Keep Awake options and turns Keep Awake on through
// the quick tools service; the screen row flips `display` and, while Keep
// Awake is on, turns it on again so the change takes effect. Without the
// service only the state changes. A row of another id does nothing.
void applyAwakeOption(const QuickToolOptionRow& row, QuickToolsState& state, QuickToolsServicing* tools);

}  // namespace vantry
