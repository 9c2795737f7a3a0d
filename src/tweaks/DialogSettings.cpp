#include "tweaks/DialogSettings.h"

namespace vantry {

DialogKey DialogKey::expandedSavePanel() { return {"NSNavPanelExpandedStateForSaveMode", NativeExposure::hidden()}; }
DialogKey DialogKey::saveToCloud() { return {"NSDocumentSaveNewDocumentsToCloud", NativeExposure::hidden()}; }
DialogKey DialogKey::dragAnywhere() { return {"NSWindowShouldDragOnGesture", NativeExposure::hidden()}; }
DialogKey DialogKey::windowAnimations() { return {"NSAutomaticWindowAnimationsEnabled", NativeExposure::hidden()}; }
std::array<DialogKey, 4> DialogKey::all() {
    return {expandedSavePanel(), saveToCloud(), dragAnywhere(), windowAnimations()};
}

}  // namespace vantry
