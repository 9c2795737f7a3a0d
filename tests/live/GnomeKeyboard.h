#pragma once

#include <filesystem>

namespace vantry::live {

class LiveRun;

// The gnome-keyboard variant: the app started with XDG_CURRENT_DESKTOP=GNOME
// over a home whose dconf database holds the user's own keyboard keys.

// A change of the fixture: the keys written into the home's dconf database.
void gnomeKeyboardKeys(const std::filesystem::path& home);
// Keyboard and Changed by Vantry read, a step written and read back.
void gnomeKeyboardSteps(LiveRun& run);

}  // namespace vantry::live
