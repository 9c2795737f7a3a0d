#pragma once

#include "base/Dates.h"

#include <string>

namespace vantry {

// A project's node_modules folder (identity: id).
struct NodeModulesEntry {
    std::string id;
    std::string project;
    std::string path;
    double sizeGB = 0;
    Date lastModified{};
    bool pushed = false;  // the project's work is pushed, so nothing is lost with the folder

    // Pushed, and last modified 90 or more whole days ago.
    bool isReclaimable(Date now = std::chrono::system_clock::now()) const;
};

}  // namespace vantry
