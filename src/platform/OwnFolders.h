#pragma once

#include <optional>
#include <string>

namespace vantry {

// The app's own folders. Both are created on first use with mode 0700.
//   data:   $XDG_DATA_HOME/Vantry    (default ~/.local/share/Vantry)
//   config: $XDG_CONFIG_HOME/vantry  (default ~/.config/vantry)
std::string applicationSupportFolder();
std::string preferencesFolder();

// The bare XDG folders the two above live in (no creation).
std::string xdgDataHome();
std::string xdgConfigHome();
// $XDG_CACHE_HOME (default ~/.cache), where the desktop keeps its thumbnails.
std::string xdgCacheHome();

// A folder only this user can enter, for files handed to other programs
// (a notice's picture): $XDG_RUNTIME_DIR/Vantry, else $XDG_CACHE_HOME/Vantry,
// made with mode 0700. Nothing when the folder is a link, belongs to someone
// else or cannot be made private.
std::optional<std::string> privateScratchFolder();

// Makes the folder and its missing parents (mode 0700 for what it creates).
bool makeFolders(const std::string& path);

}  // namespace vantry
