#include "processes/ProcessProbes.h"

#include <fcntl.h>

#include <cmath>

namespace vantry {

std::vector<std::int32_t> listAllPids(const ProcessTable& table) {
    std::vector<std::int32_t> pids;
    for (pid_t pid : table.listAllPids()) {
        if (pid >= 1) pids.push_back(pid);
    }
    return pids;
}

std::vector<std::int32_t> pidsAtExecutablePath(const std::string& path, const ProcessTable& table) {
    std::vector<std::int32_t> pids;
    for (std::int32_t pid : listAllPids(table)) {
        if (table.readExecutablePath(pid) == path) pids.push_back(pid);
    }
    return pids;
}

std::int64_t processAgeSeconds(std::int32_t pid, const ProcessTable& table, Date now) {
    auto record = table.readProcess(pid);
    if (!record || !record->startedAt) return 0;
    double started = std::floor(std::chrono::duration<double>(record->startedAt->time_since_epoch()).count());
    double current = std::chrono::duration<double>(now.time_since_epoch()).count();
    double age = std::trunc(current - started);
    return age > 0 ? static_cast<std::int64_t>(age) : 0;
}

bool holdsOpenUserFile(std::int32_t pid, const ProcessTable& table) {
    bool found = false;
    table.forEachOpenDescriptor(pid, [&](const OpenDescriptor& descriptor) {
        const std::string& path = descriptor.path;
        // Pipes, sockets and other non-file objects have no path of their own;
        // a memfd's link reads "/memfd:<name>" but is shared memory, not a file.
        if (!path.starts_with('/') || path.starts_with("/memfd:")) return true;
        if (path.find("node_modules") != std::string::npos || path.ends_with(".dylib") || path.ends_with(".node") ||
            path.find("/usr/") != std::string::npos || path.find("/System/") != std::string::npos) {
            return true;
        }
        auto flags = table.descriptorFlags(pid, descriptor.fd);
        if (!flags) return true;
        int access = *flags & O_ACCMODE;
        if (access != O_WRONLY && access != O_RDWR) return true;
        if (!table.descriptorIsRegularFile(pid, descriptor.fd)) return true;
        found = true;
        return false;
    });
    return found;
}

}  // namespace vantry
