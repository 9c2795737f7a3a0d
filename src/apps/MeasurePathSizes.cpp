#include "apps/MeasurePathSizes.h"

#include "files/BytesOnce.h"
#include "files/DirectorySizer.h"
#include "files/ScanScope.h"
#include "files/SizeWalk.h"

#include <set>

namespace vantry {

std::map<std::string, std::int64_t> measurePathSizes(const std::vector<std::string>& paths) {
    std::map<std::string, std::int64_t> sizes;
    for (const auto& [path, reach] : DirectorySizer::reaches(paths, ScanScope::current())) sizes[path] = reach.bytes;
    return sizes;
}

std::map<std::string, std::int64_t> measurePathSizesOnce(const std::vector<std::string>& paths) {
    std::vector<std::string> roots;
    std::set<std::string> named;
    for (const auto& path : paths) {
        if (named.insert(path).second) roots.push_back(path);
    }
    const auto outcomes = SizeWalk::run(roots, {});
    BytesOnce once;
    std::map<std::string, std::int64_t> sizes;
    for (std::size_t at = 0; at < roots.size() && at < outcomes.size(); ++at) {
        const auto& outcome = outcomes[at];
        if (!outcome.complete || outcome.error != 0) continue;
        sizes[roots[at]] = once.add(outcome.totals.bytes, &outcome.shared);
    }
    return sizes;
}

}  // namespace vantry
