#include "apps/MeasurePathSizes.h"

#include "files/DirectorySizer.h"
#include "files/ScanScope.h"

namespace vantry {

std::map<std::string, std::int64_t> measurePathSizes(const std::vector<std::string>& paths) {
    std::map<std::string, std::int64_t> sizes;
    for (const auto& [path, reach] : DirectorySizer::reaches(paths, ScanScope::current())) sizes[path] = reach.bytes;
    return sizes;
}

}  // namespace vantry
