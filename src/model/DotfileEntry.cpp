#include "model/DotfileEntry.h"

#include "model/DotfolderGuide.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace vantry {
namespace {

// A file or folder at the path itself; a symbolic link is neither, so
// clearing never reaches through one.
bool existsAsFileOrFolder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}

std::string joined(const std::string& folder, const std::string& component) {
    if (!folder.empty() && folder.back() == '/') return folder + component;
    return folder + "/" + component;
}

}  // namespace

long wholeDaysBetween(Date from, Date to) {
    return static_cast<long>(std::trunc(std::chrono::duration<double>(to - from).count() / 86400.0));
}

long DotfileEntry::daysSinceActive(Date now) const {
    std::optional<Date> activity = lastActive ? lastActive : lastAccessed ? lastAccessed : lastModified;
    if (!activity) return 0;
    return std::max(0L, wholeDaysBetween(*activity, now));
}

bool DotfileEntry::isDormant(Date now) const { return !isConfig && lastActive && daysSinceActive(now) >= 365; }

std::optional<DotfileEntry::ClearPlan> DotfileEntry::clearPlan() const {
    if (!isDir) return std::nullopt;
    auto guide = DotfolderGuide::lookup(name);
    if (!guide || guide->neverDelete || guide->safeToClear.empty()) return std::nullopt;

    ClearPlan plan;
    std::vector<std::string> labels;
    for (const auto& target : guide->safeToClear) {
        std::string targetPath = target.subpath.empty() ? path : joined(path, target.subpath);
        if (!existsAsFileOrFolder(targetPath)) continue;
        plan.paths.push_back(std::move(targetPath));
        labels.push_back(target.label);
    }
    if (plan.paths.empty()) return std::nullopt;

    if (guide->safeToClear.size() == 1 && guide->safeToClear.front().subpath.empty()) {
        plan.label = "the cache";
    } else {
        for (std::size_t index = 0; index < labels.size(); ++index) {
            if (index > 0) plan.label += ", ";
            plan.label += labels[index];
        }
    }
    return plan;
}

}  // namespace vantry
