#pragma once

#include "platform/ProcessTable.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantry {

// Every process's control group in the unified hierarchy, read from the
// hierarchy's own tree: one cgroup.procs file a group instead of one cgroup
// file a process. A scan meeting thousands of processes in a dozen groups
// reads a dozen files.
//
// The tree is read after `takenAt` (the boot clock in the clock ticks of a
// process's start time): a process that started before it held its pid all
// through the read, so the group that listed the pid was its own. A pid
// listed by two groups (its process moved during the read) or by none, and a
// process that started since, are not known; neither is anything once a
// group could not be read (a threaded subtree's groups refuse to list
// processes, which its domain lists under its own name).
class ControlGroupIndex {
public:
    // The tree at `treeRoot` (a cgroup2 mount, or a copy of one), its groups
    // named from it as a process's cgroup file names them ("/" its root);
    // nothing when it has more than `mostGroups` groups or one cannot be read.
    static std::optional<ControlGroupIndex> ofTree(const std::string& treeRoot, std::uint64_t takenAt,
                                                   std::size_t mostGroups);

    // This machine's unified hierarchy: /sys/fs/cgroup, or /sys/fs/cgroup/
    // unified beside the older hierarchies, whichever is cgroup2. Nothing
    // when neither is, or when the tree and `table`'s cgroup file of this
    // process disagree on its group (a namespace of groups of its own).
    static std::optional<ControlGroupIndex> ofThisMachine(const ProcessTable& table, std::size_t mostGroups);

    // The group of the process `pid` that started at `startTime`, if known.
    std::optional<std::string_view> groupOf(pid_t pid, std::uint64_t startTime) const;

    std::size_t groups() const { return names_.size(); }

private:
    // The one group that listed `pid`, whoever holds it now.
    std::optional<std::string_view> listedGroup(pid_t pid) const;

    static constexpr std::uint32_t kListedTwice = UINT32_MAX;
    std::vector<std::string> names_;
    std::unordered_map<pid_t, std::uint32_t> groupByPid_;
    std::uint64_t takenAt_ = 0;
};

// The boot clock now, in the clock ticks of a process's start time.
std::uint64_t bootClockTicks();

}  // namespace vantry
