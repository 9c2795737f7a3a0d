#pragma once

#include <optional>
#include <string>

namespace vantry {

// A package installed globally by a package manager (identity: id).
struct GlobalPackage {
    std::string id;
    std::string name;
    std::string manager;
    std::string version;
    std::string uninstall;  // command line that uninstalls it
    std::optional<std::string> latest;
};

}  // namespace vantry
