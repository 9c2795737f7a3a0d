#pragma once

#include <set>
#include <string>
#include <string_view>

namespace vantry {

// The paths the user chose to keep.
struct CleanKeepList {
    std::set<std::string> paths;

    // The path (trailing "/" removed while longer than one character) is kept,
    // or lies below a kept path.
    bool contains(std::string_view path) const {
        while (path.size() >= 2 && path.back() == '/') path.remove_suffix(1);
        if (paths.contains(std::string(path))) return true;
        for (const auto& kept : paths) {
            if (path.size() > kept.size() && path.starts_with(kept) && path[kept.size()] == '/') return true;
        }
        return false;
    }

    friend bool operator==(const CleanKeepList&, const CleanKeepList&) = default;
};

}  // namespace vantry
