#pragma once

#include "base/HashCombine.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vantry {

// What the user ticked in the Disk views: file paths and concerns approved
// for removal.
struct DiskSelection {
    std::set<std::string> paths;
    std::set<std::string> approvedConcerns;

    bool empty() const { return paths.empty() && approvedConcerns.empty(); }
    friend bool operator==(const DiskSelection&, const DiskSelection&) = default;

    // Ticks or unticks one path. The shape of the disk or of an account is
    // never ticked; approved concerns are left alone.
    void setSelected(const std::string& path, bool selected);

    // The shared selection after one list view changed its own: what lies
    // outside the view (`surface`) stays, what the view holds replaces the
    // rest. Paths the view shows as `protectedPaths` are never taken in;
    // structure is never taken in from the view's own ticks.
    static std::set<std::string> merge(const std::set<std::string>& local, const std::set<std::string>& current,
                                       const std::set<std::string>& surface,
                                       const std::optional<std::set<std::string>>& protectedPaths = std::nullopt);
};

// The set less the paths that make up the shape of the disk or of an
// account below the root (every caller passes "/").
std::set<std::string> withoutStructural(const std::set<std::string>& paths, std::string_view root);

}  // namespace vantry

template <>
struct std::hash<vantry::DiskSelection> {
    std::size_t operator()(const vantry::DiskSelection& selection) const {
        std::size_t seed = 0;
        for (const auto& path : selection.paths) vantry::hashInto(seed, path);
        for (const auto& path : selection.approvedConcerns) vantry::hashInto(seed, path);
        return seed;
    }
};
