#pragma once

#include "disk/Scan.h"

#include <optional>
#include <string>

namespace vantry {

// What the new-scan sheet is opened for: a blank scan, or one to start from.
// Its id tells presentations apart: another scan, or a blank one after a
// scan, opens a new sheet; the same scan keeps the sheet.
struct ScanDoorway {
    std::optional<Scan> scan;

    // The scan's UUID text, or "new" for a blank sheet.
    std::string id() const { return scan ? scan->id.text() : std::string("new"); }

    friend bool operator==(const ScanDoorway&, const ScanDoorway&) = default;
};

}  // namespace vantry
