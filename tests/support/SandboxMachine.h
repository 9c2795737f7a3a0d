#pragma once

#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <unistd.h>

#include <string>

namespace vantry::test {

// A machine of its own in a temporary folder: a home in a folder of homes
// ("homes/ada"), a system root beside it ("root") and a mount table with
// only "/" below "table".
class SandboxMachine {
public:
    SandboxMachine() : home(folder.mkdir("homes/ada")), root(folder.mkdir("root")) {
        folder.write("table/proc/self/mountinfo", "22 1 259:2 / / rw - ext4 /dev/vda rw\n");
    }

    // The places of this machine, with the mount table read below `mountTable`.
    Places::Sources sources(const std::string& mountTable) const {
        Places::Sources given;
        given.home = home;
        given.systemRoot = root;
        given.mountTableRoot = mountTable;
        given.uid = ::getuid();
        return given;
    }

    // The places of a second home, "var/homes/ada", with $HOME spelled
    // through a link to its folder of homes ("linked" -> "var/homes"), as
    // on a system whose /home is a link.
    Places::Sources linkedHomeSources(const std::string& mountTable) {
        folder.mkdir("var/homes/ada");
        folder.symlink("linked", "var/homes");
        Places::Sources given = sources(mountTable);
        given.home = folder / "linked/ada";
        return given;
    }

    TempFolder folder;
    std::string home;
    std::string root;
};

}  // namespace vantry::test
