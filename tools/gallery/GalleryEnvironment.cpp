#include "gallery/GalleryEnvironment.h"

#include "gallery/GalleryMachine.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"

#include <cstdlib>
#include <string>
#include <utility>

#ifndef VANTRY_GALLERY_PLATFORM
#error "VANTRY_GALLERY_PLATFORM names the folder of links to the machine's data drawing needs"
#endif

namespace vantry {

void useGalleryDesktop() {
    const std::string& root = GalleryMachine::shared().root();
    ::setenv("XDG_DATA_DIRS", (root + "/usr/share:" VANTRY_GALLERY_PLATFORM).c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root + "/etc/xdg").c_str(), 1);
    ::setenv("PATH", (root + "/usr/bin").c_str(), 1);
    // flatpak's and snapd's own variables for where their system folders are.
    ::setenv("FLATPAK_SYSTEM_DIR", (root + "/var/lib/flatpak").c_str(), 1);
    ::setenv("SNAPPY_GLOBAL_ROOT", root.c_str(), 1);
    // The runner's own tool folders (/usr/local/bin, Homebrew's) are the computer's too.
    setToolFoldersRoot(root);
}

void useGalleryHome() {
    const std::string home = GalleryMachine::shared().home();
    ::setenv("HOME", home.c_str(), 1);
    for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
                                           {"XDG_CACHE_HOME", "/.cache"}, {"XDG_STATE_HOME", "/.local/state"}})
        ::setenv(variable, (home + folder).c_str(), 1);
    // The process's place table is settled at its first use, from the
    // system root then: the computer's, so the folders it protects
    // (/etc/systemd/system, /etc/xdg/autostart …) and the disks it judges
    // them on are the computer's too.
    GalleryMachine::shared().lendDisks();
    const ComputersSystemRoot root;
    (void)Places::current();
}

ComputersSystemRoot::ComputersSystemRoot() : previous_(SystemRoot::root()) {
    if (previous_.empty()) SystemRoot::setForTesting(GalleryMachine::shared().root());
}

ComputersSystemRoot::~ComputersSystemRoot() { SystemRoot::setForTesting(previous_); }

}  // namespace vantry
