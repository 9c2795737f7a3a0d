#include "disk/DocumentDuplicateSet.h"

#include <algorithm>

namespace vantry {

std::string DocumentDuplicateSet::id() const {
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const auto& file : files) paths.push_back(file.path);
    std::sort(paths.begin(), paths.end());
    std::string out(rawValue(kind));
    out += "|";
    out += title;
    out += "|";
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (index > 0) out += "|";
        out += paths[index];
    }
    return out;
}

}  // namespace vantry
