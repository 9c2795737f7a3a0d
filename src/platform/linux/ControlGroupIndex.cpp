#include "platform/ControlGroupIndex.h"

#include "platform/HostKernel.h"

#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <deque>
#include <filesystem>

namespace vantry {

namespace {

constexpr long kCgroup2Magic = 0x63677270;  // CGROUP2_SUPER_MAGIC

bool isUnifiedHierarchy(const char* path) {
    struct statfs info {};
    return ::statfs(path, &info) == 0 && info.f_type == kCgroup2Magic;
}

}  // namespace

std::uint64_t bootClockTicks() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ticks = static_cast<std::uint64_t>(ProcessTable::clockTicksPerSecond());
    // As the kernel counts a start time: whole ticks, rounded down.
    return static_cast<std::uint64_t>(now.tv_sec) * ticks +
           static_cast<std::uint64_t>(now.tv_nsec) / (1'000'000'000ULL / ticks);
}

std::optional<ControlGroupIndex> ControlGroupIndex::ofTree(const std::string& treeRoot, std::uint64_t takenAt,
                                                           std::size_t mostGroups) {
    namespace fs = std::filesystem;
    ControlGroupIndex index;
    index.takenAt_ = takenAt;
    // Breadth first, so a tree past the limit is given up before its depths.
    std::deque<std::string> pending{""};
    while (!pending.empty()) {
        if (index.names_.size() >= mostGroups) return std::nullopt;
        const std::string relative = std::move(pending.front());
        pending.pop_front();
        const std::string folder = treeRoot + relative;
        const auto listed = readKernelFile(folder + "/cgroup.procs");
        if (!listed) return std::nullopt;
        const auto group = static_cast<std::uint32_t>(index.names_.size());
        index.names_.push_back(relative.empty() ? "/" : relative);
        const char* at = listed->data();
        const char* const end = at + listed->size();
        while (at < end) {
            pid_t pid = 0;
            const auto [next, error] = std::from_chars(at, end, pid);
            if (error != std::errc() || next == end || *next != '\n') return std::nullopt;
            at = next + 1;
            auto [entry, added] = index.groupByPid_.try_emplace(pid, group);
            if (!added) entry->second = kListedTwice;
        }
        std::error_code error;
        for (fs::directory_iterator it(folder, error), done; !error && it != done; it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                pending.push_back(relative + "/" + it->path().filename().string());
        }
        if (error) return std::nullopt;
    }
    return index;
}

std::optional<ControlGroupIndex> ControlGroupIndex::ofThisMachine(const ProcessTable& table, std::size_t mostGroups) {
    const char* root = nullptr;
    if (isUnifiedHierarchy("/sys/fs/cgroup")) root = "/sys/fs/cgroup";
    else if (isUnifiedHierarchy("/sys/fs/cgroup/unified")) root = "/sys/fs/cgroup/unified";
    if (!root) return std::nullopt;
    const pid_t self = ::getpid();
    const std::string ownGroup = table.readControlGroup(self);
    if (ownGroup.empty()) return std::nullopt;
    auto index = ofTree(root, bootClockTicks(), mostGroups);
    // This process held its pid all through the read, even one started in
    // the tick the tree was taken (as a short-lived tool's first scan is):
    // the tree's own listing of it is its group.
    if (!index || index->listedGroup(self) != std::string_view(ownGroup)) return std::nullopt;
    return index;
}

std::optional<std::string_view> ControlGroupIndex::groupOf(pid_t pid, std::uint64_t startTime) const {
    if (startTime >= takenAt_) return std::nullopt;
    return listedGroup(pid);
}

std::optional<std::string_view> ControlGroupIndex::listedGroup(pid_t pid) const {
    const auto found = groupByPid_.find(pid);
    if (found == groupByPid_.end() || found->second == kListedTwice) return std::nullopt;
    return names_[found->second];
}

}  // namespace vantry
