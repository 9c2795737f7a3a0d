#pragma once

#include "model/FootprintIdentity.h"
#include "model/InstalledApp.h"

#include <string>
#include <vector>

namespace vantry {

// Who an installed app is, for footprint attribution.
//
// An app bundle: the signer's identifier, team and publisher when a
// signature is read (never on Linux: no signer), else the Info.plist
// identifier; the names of the executables in Contents/MacOS as they stand
// and of the login items, XPC services, plug-ins, system extensions and
// frameworks without their extension; the app's name.
//
// A desktop application (its bundle path is the entry): the desktop id, the
// entry's Name=, and as embedded names the base name of the program it
// starts, the lower-cased name and the owner's name for it (the Debian
// package, the flatpak id, the snap). Team, publisher, app groups and
// iCloud containers stay empty: there is no signer to declare them.
FootprintIdentity makeFootprintIdentity(const InstalledApp& app);

// The names inside a bundle, each once, the empty name dropped (no order).
std::vector<std::string> embeddedNames(const std::string& bundlePath);

// The identity from the process-wide cache, built and stored on a miss.
FootprintIdentity cachedFootprintIdentity(const InstalledApp& app);

}  // namespace vantry
