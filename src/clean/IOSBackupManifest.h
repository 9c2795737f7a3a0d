#pragma once

#include "base/Dates.h"

#include <optional>
#include <string>

namespace vantry {

// What a device backup's Info.plist says about it; a field that cannot be
// read is absent, and reading never fails.
struct IOSBackupManifest {
    std::optional<std::string> deviceName;    // "Device Name", else "Display Name"
    std::optional<std::string> deviceFamily;  // the leading letters of "Product Type" ("iPhone")
    std::optional<Date> lastBackupDate;       // "Last Backup Date"

    static IOSBackupManifest read(const std::string& folder);

    friend bool operator==(const IOSBackupManifest&, const IOSBackupManifest&) = default;
};

}  // namespace vantry
