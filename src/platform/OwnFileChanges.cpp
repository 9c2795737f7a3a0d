#include "platform/OwnFileChanges.h"

#include <map>
#include <mutex>

namespace vantry {
namespace {

std::mutex& registerLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, OwnFileChanges::Clock::time_point>& noted() {
    static std::map<std::string, OwnFileChanges::Clock::time_point> paths;
    return paths;
}

}  // namespace

void OwnFileChanges::note(const std::string& path, Clock::time_point at) {
    std::lock_guard guard(registerLock());
    auto& paths = noted();
    std::erase_if(paths, [&](const auto& entry) { return at - entry.second > kHold; });
    paths[path] = at;
}

bool OwnFileChanges::isOwn(std::string_view path, Clock::time_point at) {
    std::lock_guard guard(registerLock());
    for (const auto& [own, when] : noted()) {
        if (at - when > kHold || at < when - kHold) continue;
        if (path == own) return true;
        if (path.size() > own.size() && path.starts_with(own) && path[own.size()] == '/') return true;
    }
    return false;
}

void OwnFileChanges::resetForTesting() {
    std::lock_guard guard(registerLock());
    noted().clear();
}

}  // namespace vantry
