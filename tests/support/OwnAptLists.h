#pragma once

#include "support/TestEnvironment.h"

#include <memory>

namespace vantry::test {

// apt's configuration names lists of the test's own, so asking apt where
// they are (apt-config) never opens this machine's.
struct OwnAptLists {
    TempFolder temp;
    std::unique_ptr<ScopedEnv> config;
    OwnAptLists() {
        temp.mkdir("apt.conf.d");
        config = std::make_unique<ScopedEnv>(
            "APT_CONFIG", temp.write("apt.conf", "Dir::Etc::Parts \"" + temp / "apt.conf.d" +
                                                     "\";\nDir::State::lists \"" + temp / "lists" + "/\";\n"));
    }
};

}  // namespace vantry::test
