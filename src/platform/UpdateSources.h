#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The package systems this computer can take updates from, in the order
// they are named.
enum class UpdateSource { apt, flatpak, snap, homebrew };

// Its name as a person reads it ("APT", "Flatpak", "Snap", "Homebrew").
std::string_view updateSourceName(UpdateSource source);
// The program whose presence says the source is here ("apt-get", "flatpak", "snap", "brew").
std::string_view updateSourceProgram(UpdateSource source);

// The sources whose program resolveProgram finds, so a page names only what
// this computer has. Read afresh each call (a few file checks).
std::vector<UpdateSource> presentUpdateSources();
// The same with the finding of a program given, for tests.
std::vector<UpdateSource> presentUpdateSources(const std::function<bool(const std::string&)>& programFound);

}  // namespace vantry
