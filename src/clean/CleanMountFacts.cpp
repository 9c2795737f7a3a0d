#include "clean/CleanMountFacts.h"

#include "platform/MountedVolumes.h"

namespace vantry {

std::optional<MountEntry> CleanMountFacts::holding(const std::string& path, const std::vector<MountEntry>& mounts) {
    const MountEntry* holder = nullptr;
    for (const auto& mount : mounts) {
        const auto& point = mount.mountPoint;
        const bool holds = point == "/" || path == point ||
                           (path.size() > point.size() && path.starts_with(point) && path[point.size()] == '/');
        if (holds && (!holder || point.size() >= holder->mountPoint.size())) holder = &mount;
    }
    if (!holder) return std::nullopt;
    return *holder;
}

bool CleanMountFacts::isLocal(const std::string& path) {
    auto mount = holding(path, MountTable::read());
    return mount && !MountedVolumes::isNetworkMount(*mount);
}

}  // namespace vantry
