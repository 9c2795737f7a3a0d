#pragma once

#include "platform/HostKernel.h"
#include "platform/ProcessTable.h"

#include <sys/types.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry::test {

// What /proc/<pid>/<file> holds, or "" once the process has gone. A process
// may end between a listing of /proc and the read, and the read then fails
// with ESRCH, which an ifstream read through istreambuf_iterator throws.
inline std::string procRecord(pid_t pid, const char* file) {
    return readKernelFile("/proc/" + std::to_string(pid) + "/" + file).value_or("");
}

// The state letter and the parent of /proc/<pid>/stat, while it is there.
struct ProcStat {
    char state = 0;
    pid_t parent = 0;
};

inline std::optional<ProcStat> procStat(pid_t pid) {
    const std::string text = procRecord(pid, "stat");
    const auto close = text.rfind(')');  // the name may hold spaces and parentheses
    if (close == std::string::npos) return std::nullopt;
    ProcStat stat;
    int parent = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %d", &stat.state, &parent) != 2) return std::nullopt;
    stat.parent = parent;
    return stat;
}

// The pids /proc lists now.
inline std::vector<pid_t> listedPids() {
    std::vector<pid_t> pids;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename();
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) pids.push_back(std::stoi(name));
    }
    return pids;
}

// The first kernel thread /proc shows (its parent is kthreadd), if any.
inline std::optional<pid_t> someKernelThread() {
    for (const pid_t pid : listedPids()) {
        const auto stat = procStat(pid);
        if (stat && stat->parent == 2) return pid;
    }
    return std::nullopt;
}

// This process and every process below it now: the processes a test
// started, and what they started in turn. Only each process's parent is
// read to tell them.
inline std::vector<pid_t> ownProcessTree() {
    std::map<pid_t, std::vector<pid_t>> children;
    for (const pid_t pid : listedPids())
        if (const auto stat = procStat(pid)) children[stat->parent].push_back(pid);
    std::vector<pid_t> tree{::getpid()};
    for (std::size_t at = 0; at < tree.size(); ++at) {
        const auto found = children.find(tree[at]);
        if (found != children.end()) tree.insert(tree.end(), found->second.begin(), found->second.end());
    }
    return tree;
}

// The kernel's table as a process test reads it: its own process tree and
// the processes `also` names (its subjects that left the tree, as a daemon
// does), at each listing; nothing else the machine runs.
inline ProcessTable ownProcessTable(std::function<std::vector<pid_t>()> also = {}) {
    return ProcessTable::listing([also] {
        std::vector<pid_t> listed = ownProcessTree();
        if (also) {
            const std::vector<pid_t> named = also();
            listed.insert(listed.end(), named.begin(), named.end());
        }
        return listed;
    });
}

inline ProcessTable ownProcessTable(std::vector<pid_t> also) {
    return ownProcessTable([also] { return also; });
}

// The processes running `program` now (its executable, as /proc names it).
inline std::vector<pid_t> runningProgram(const std::string& program) {
    std::vector<pid_t> found;
    for (const pid_t pid : listedPids()) {
        std::error_code error;
        if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) == program)
            found.push_back(pid);
    }
    return found;
}

}  // namespace vantry::test
