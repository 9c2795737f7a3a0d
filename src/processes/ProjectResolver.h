#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace vantry {

// Names the software project a process works in: the nearest folder above its
// working directory that holds a project marker (a manifest, an IDE project,
// a workspace file, a version-control folder or a build file). Answers, the
// negative ones included, are cached by the start folder's inode and by path
// for `ttl`. Calls from several threads are served one after another.
class ProjectResolver {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct InodeKey {
        std::int32_t dev = 0;
        std::uint64_t ino = 0;
        friend bool operator==(const InodeKey&, const InodeKey&) = default;
    };
    struct Cached {
        std::optional<std::string> name;
        std::chrono::system_clock::time_point at;
    };

    ProjectResolver(int maxHops = 10, double ttlSeconds = 300.0, Clock clock = {});

    // Absent or empty gives nothing at once, without touching the caches.
    std::optional<std::string> projectName(const std::optional<std::string>& workingDirectory);

    int maxHops() const { return maxHops_; }
    double ttl() const { return ttl_; }

    // How many folders have been listed since creation (for tests and benches).
    std::size_t listingsMade() const;

private:
    struct InodeHash {
        std::size_t operator()(const InodeKey& key) const noexcept;
    };

    std::optional<std::string> resolveProject(const std::string& workingDirectory);
    std::optional<std::string> rememberProject(std::optional<std::string> name, const std::string& start,
                                               const std::optional<std::string>& projectFolder);
    bool isFresh(const Cached& entry) const;
    std::set<std::string> directoryEntries(const std::string& path);
    bool isStopDirectory(const std::string& path) const;

    const int maxHops_;
    const double ttl_;
    Clock clock_;
    mutable std::mutex queue_;
    std::unordered_map<InodeKey, Cached, InodeHash> byInode_;
    std::unordered_map<std::string, Cached> byPath_;
    std::size_t listings_ = 0;
};

// The walk's start: the path cut back to the folder that holds its deepest
// dependency or build folder ("node_modules", "target", ...); "/" when
// nothing is left.
std::string trimDependencyPath(const std::string& path);

}  // namespace vantry
