#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vantry {

// Whether the system still knows an application by its bundle identifier:
// the orphaned-app-data detector asks it before it offers an app's leftovers.
// Known means an application entry "<id>.desktop" in any data folder's
// applications/ that is not Hidden and whose TryExec program is there
// (NoDisplay entries are installed apps and count, and so do entries shown
// only on other desktops), or an .app bundle whose Info.plist carries the
// identifier in one of the folders where applications are registered. When
// the lookup cannot run
// (a folder that is there but cannot be listed, a bundle whose Info.plist
// cannot be read) the answer is true, so live data never looks orphaned.
// Nothing is cached: every call looks again.
class AppRegistrationProbe {
public:
    struct Sources {
        // XDG data folders: their applications/ folders hold the entries.
        std::vector<std::string> dataFolders;
        // Folders searched for .app bundles, up to three levels down.
        std::vector<std::string> bundleFolders;

        // $XDG_DATA_HOME and $XDG_DATA_DIRS with the package exports added
        // (DesktopApplications::Folders::withPackageExports),
        // and /Applications, /System/Applications, /System/Library/CoreServices
        // (through the system root) and ~/Applications.
        static Sources current();
    };

    explicit AppRegistrationProbe(Sources sources) : sources_(std::move(sources)) {}

    bool isRegistered(const std::string& bundleIdentifier) const;

    // The default probe of the orphaned-app-data detector: the current
    // sources, read again on every call.
    static bool workspaceKnowsApp(const std::string& bundleIdentifier);

private:
    Sources sources_;
};

}  // namespace vantry
