#pragma once

#include "base/Outcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// What the hardware registry says about the machine, read from the kernel's
// device tree and DMI tables under a root folder ("" for the machine).

// Leading and trailing whitespace, newlines and NUL characters removed;
// nothing when nothing is left.
std::optional<std::string> trimmedRegistryText(std::string_view text);

// The device-tree property `<root>/proc/device-tree/<path>/<key>` as text
// (`path` may be empty for a property of the tree's root); nothing when it is
// missing or blank.
std::optional<std::string> deviceTreeString(std::string_view path, std::string_view key, std::string_view root = {});

// The machine's model as the firmware names it: the device tree's "model",
// else DMI's product_name; nothing when neither says anything.
std::optional<std::string> machineModelText(std::string_view root = {});

// DMI's product_serial. The kernel lets only root read it, so an ordinary
// user has none.
std::optional<std::string> machineSerialNumber(std::string_view root = {});

// The same with how the reading went: done with the text; nothing when the
// firmware gives none (no such file, or only blanks); refused when reading
// it is not permitted (the kernel lets only root); could not read when it is
// there but would not read (not a file, a read error).
struct SerialNumberReading {
    std::optional<std::string> text;
    Outcome outcome = Outcome::nothing();
};
SerialNumberReading readMachineSerialNumber(std::string_view root = {});

// An NVMe controller is there (/sys/class/nvme/nvme*): NVMe drives always
// keep a SMART health log.
bool hasNVMeController(std::string_view root = {});

}  // namespace vantry
