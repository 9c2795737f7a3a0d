#pragma once

#include <optional>

namespace vantry {

class HelperReadings;

// The snapshots the system keeps of its own disk (btrfs, LVM, snapper and
// Timeshift's copies on that disk), as the helper reads them for the
// Checkup: the one reading Disk's System Data shows too.
namespace LocalSnapshots {

// 0 when the system keeps none this computer can have (no btrfs, LVM,
// snapper or Timeshift); nothing when the helper did not answer or could not
// read them.
std::optional<int> count(HelperReadings& readings);

}  // namespace LocalSnapshots

}  // namespace vantry
