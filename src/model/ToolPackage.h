#pragma once

#include "platform/FileIdentity.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A language runtime, toolchain or SDK the developer tools engine found (identity: id).
struct ToolPackage {
    std::string id;
    std::string name;
    std::string detail;
    double sizeGB = 0;
    std::optional<std::string> path;
    // Which object the path named when the package was found: a removal
    // takes only that object.
    std::optional<FileIdentity> identity;
    bool reversible = false;  // removing it can be undone
    bool outdated = false;
    std::optional<std::string> latest;          // the newer version
    std::optional<std::string> removeCommand;   // command line that removes it
    std::optional<std::string> upgradeCommand;  // command line that upgrades it
    // What runs those lines: program first (empty when the line is absent).
    std::vector<std::string> removeArguments;
    std::vector<std::string> upgradeArguments;
};

}  // namespace vantry
