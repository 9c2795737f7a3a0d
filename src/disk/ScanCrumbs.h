#pragma once

#include <optional>
#include <string>

namespace vantry {

// The two-level location shown while a scan reads a folder: the parent
// folder's name (or "/") and the folder's own name.
struct ScanCrumbs {
    std::optional<std::string> leading;
    std::string trailing;

    friend bool operator==(const ScanCrumbs&, const ScanCrumbs&) = default;
};

}  // namespace vantry
