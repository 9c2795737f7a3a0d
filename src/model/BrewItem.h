#pragma once

#include <string>

namespace vantry {

// A Homebrew formula or cask (identity: id).
struct BrewItem {
    std::string id;
    std::string name;
    std::string version;
    bool isCask = false;
    bool outdated = false;
    std::string latest;

    // Outdated packages first, then by lower-cased name (plain byte order).
    static bool precedes(const BrewItem& a, const BrewItem& b);
};

}  // namespace vantry
