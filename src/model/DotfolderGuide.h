#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// A part of a dot-folder that may be cleared.
struct ClearTarget {
    std::string subpath;  // inside the folder; "" is the folder itself
    std::string label;
    friend bool operator==(const ClearTarget&, const ClearTarget&) = default;
};

// What a known tool folder of the home folder is, who manages it and what
// inside it is safe to clear.
struct DotfolderGuide {
    std::string whatItIs;
    std::optional<std::string> managedBy;
    std::optional<std::string> breaksIfRemoved;
    std::vector<ClearTarget> safeToClear;
    std::optional<std::string> correctPath;  // the right way to clean it
    bool neverDelete = false;

    // The guide for a folder name (with its leading dot): the table entry of
    // that exact name, else the generic guide for cache-named folders.
    static std::optional<DotfolderGuide> lookup(std::string_view name);
};

}  // namespace vantry
