#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A package installed globally by a package manager (identity: id).
struct GlobalPackage {
    std::string id;
    std::string name;
    std::string manager;
    std::string version;
    std::string uninstall;  // command line that uninstalls it, as shown ("" when none is offered)
    std::vector<std::string> uninstallArguments;  // what runs it: program first (empty when none)
    std::optional<std::string> latest;
};

}  // namespace vantry
