#pragma once

#include "disk/services/DiskScanState.h"
#include "ui/Binding.h"

namespace vantry {

// The disk pages' one selection: read from and written to the scan state.
inline Binding<DiskSelection> selectionBinding(DiskScanState& scan) {
    return {[&scan] { return scan.selection(); }, [&scan](DiskSelection selection) { scan.setSelection(std::move(selection)); }};
}

}  // namespace vantry
