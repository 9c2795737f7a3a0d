#pragma once

#include "model/AppUpdate.h"
#include "model/InstalledApp.h"

#include <set>
#include <string>
#include <vector>

namespace vantry {

// The ids of the updates that belong to apps that have gone: an APT update
// of a gone app's Debian package, a flatpak update of its application id in
// its installation, or an update whose id ends in ":" and the app's
// identifier (letter case aside).
std::set<std::string> updatesOfDeparted(const std::vector<AppUpdate>& updates, const std::vector<InstalledApp>& gone);

}  // namespace vantry
