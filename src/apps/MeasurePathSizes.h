#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// Sizes a list of paths at once (allocated bytes, duplicates measured once)
// with the directory sizer under the current scan scope. A path that cannot
// be measured is missing from the map; callers read a missing entry as 0.
// Blocking; run it in the background lane.
std::map<std::string, std::int64_t> measurePathSizes(const std::vector<std::string>& paths);

// The same as `du -s -x -B1` of the paths in this order gives it: allocated
// bytes, each object once however many names it has, at the first path that
// holds it; a path never measured past a file system mounted inside it.
// What flatpak's deploys share by hard links counts once across them.
std::map<std::string, std::int64_t> measurePathSizesOnce(const std::vector<std::string>& paths);

}  // namespace vantry
