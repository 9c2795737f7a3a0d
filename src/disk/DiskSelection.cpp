#include "disk/DiskSelection.h"

#include "removal/StructurePaths.h"

namespace vantry {

void DiskSelection::setSelected(const std::string& path, bool selected) {
    if (!selected) {
        paths.erase(path);
        return;
    }
    if (isSystemOrAccountStructure(path, "/")) return;
    paths.insert(path);
}

std::set<std::string> DiskSelection::merge(const std::set<std::string>& local, const std::set<std::string>& current,
                                           const std::set<std::string>& surface,
                                           const std::optional<std::set<std::string>>& protectedPaths) {
    std::set<std::string> result;
    for (const auto& path : current) {
        if (!surface.contains(path)) result.insert(path);
    }
    if (!protectedPaths) {
        result.merge(withoutStructural(local, "/"));
        return result;
    }
    std::set<std::string> extra;
    for (const auto& path : local) {
        if (!surface.contains(path)) {
            extra.insert(path);
        } else if (!protectedPaths->contains(path)) {
            result.insert(path);
        }
    }
    if (!extra.empty()) result.merge(withoutStructural(extra, "/"));
    return result;
}

std::set<std::string> withoutStructural(const std::set<std::string>& paths, std::string_view root) {
    std::set<std::string> kept;
    for (const auto& path : paths) {
        if (!isSystemOrAccountStructure(path, root)) kept.insert(path);
    }
    return kept;
}

}  // namespace vantry
