#pragma once

#include "platform/HostKernel.h"

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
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

}  // namespace vantry::test
