#pragma once

#include <optional>
#include <string>

namespace vantry {

// An installed language runtime (identity: id).
struct RuntimeInfo {
    std::string id;
    std::string name;
    std::string symbol;
    std::string version;
    std::string path;
    std::string source;  // a version manager or the system
    std::optional<std::string> managerToolId;
};

}  // namespace vantry
