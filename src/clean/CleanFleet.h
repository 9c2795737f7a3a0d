#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {
class Places;
}

namespace vantry {

// The detectors a look runs, one per target, in the order the scanner
// merges their findings.
namespace CleanFleet {

// Trash, the everyday buildup, browsers, mail and messages, device and
// installer files, large old files, failed backups, orphaned app data,
// purgeable space and the developer and AI caches, then the system
// detectors.
CleanDetectorFleet standard();
// The same over a place table of its own: its system root and its home's
// counterparts instead of the process's.
CleanDetectorFleet standard(const Places& places);

// System caches, system logs and GPU shader caches, over their fixed roots
// (reached through the system root) and the Linux counterparts the helper
// also removes. Rosetta's caches exist only on Apple silicon Macs, so Linux
// has no detector for them.
CleanDetectorFleet systemDetectors();
CleanDetectorFleet systemDetectors(const Places& places);

}  // namespace CleanFleet

}  // namespace vantry
