#pragma once

#include <string>

namespace vantry {

// What the gallery's process finds around it, set once before any screen is
// built (and after the application, whose fonts draw the computer's
// documents), by the gallery and by the fit check alike, so both draw the same
// computer: its desktop entries, association lists and programs are the
// gallery computer's ($XDG_DATA_DIRS, $XDG_CONFIG_DIRS, $PATH and flatpak's
// and snapd's system folders point into it), and of the machine's own data
// folder only what Qt and the desktop's tools draw with is seen (icon
// themes, the file-type database, themes, settings schemas), through links
// the build makes in a folder of the gallery's own, placed after the
// computer's.
void useGalleryDesktop();

// The gallery computer's home as $HOME and its XDG base folders, so paths
// read "~/…" and nothing reads or writes the user's own folders. The fit
// check keeps its test home instead: a host's user files planted there are
// what its hostile-host case proves no screen draws.
void useGalleryHome();

// For its scope, the system root is the gallery computer's, unless a screen
// set one of its own: the pages that read system folders (a runtime's link)
// read the computer's. Not for every screen: most readers are
// handed the computer's folders already and would read them twice over.
class ComputersSystemRoot {
public:
    ComputersSystemRoot();
    ~ComputersSystemRoot();
    ComputersSystemRoot(const ComputersSystemRoot&) = delete;
    ComputersSystemRoot& operator=(const ComputersSystemRoot&) = delete;

private:
    std::string previous_;
};

}  // namespace vantry
