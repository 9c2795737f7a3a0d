#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The Devices page in the main window: the Bluetooth tab over made-up paired
// devices (this machine has no Bluetooth adapter), with two of them ticked,
// and the Volumes tab over this machine's real mounts with one made-up USB
// stick whose refused eject lists the processes holding it.
std::vector<Screen> devicesScreens();

}  // namespace vantry
