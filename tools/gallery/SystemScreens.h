#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The System page, its keyboard group and the change ledger with three
// entries, each under its toolbar. The settings are real GNOME keys written
// with gsettings into a private dconf database, each write on a bus of its
// own (nothing of the desktop the gallery runs on is read or changed);
// without those tools the pages show their empty states.
std::vector<Screen> systemScreens();

}  // namespace vantry
