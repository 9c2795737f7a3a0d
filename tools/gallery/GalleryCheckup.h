#pragma once

#include "checkup/CheckRegistry.h"
#include "model/MachineProfile.h"
#include "system/BatteryHealthMirror.h"

#include <optional>

namespace vantry {

// The checkup as the gallery's computer answers it: the table's readers over
// its files (tests/data/apps/machine/root: its packages, units, autostart
// entries, hosts file, battery, thermal zone), its process table, its disk
// and its recorded tools, so a run reads nothing of the machine it is drawn on.
namespace GalleryCheckup {

// Every reader of the table.
CheckRegistry::Readers readers();
// What the run knows of the computer: its firmware's model, its battery, its drive.
MachineProfile profile();
// Its battery as the ledger sample reads it, and whether it runs hot now.
std::optional<SmartBatteryReading> battery();
std::optional<bool> thermalWarning();

}  // namespace GalleryCheckup

}  // namespace vantry
