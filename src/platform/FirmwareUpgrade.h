#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// A firmware release fwupd offers for one device: the newest it lists.
struct FirmwareUpgrade {
    std::string deviceId;
    std::string deviceName;                  // the device's own name, else its id
    std::string version;                     // "" when the release names none
    std::optional<std::int64_t> sizeBytes;   // the download, when fwupd knows it
    friend bool operator==(const FirmwareUpgrade&, const FirmwareUpgrade&) = default;
};

}  // namespace vantry
