#include "platform/SocketOwners.h"

#include "base/Text.h"
#include "platform/AtomicFile.h"
#include "platform/ProcessTable.h"

#include <fstream>
#include <functional>
#include <string_view>

namespace vantry {

namespace {

constexpr std::int64_t kPidCeiling = 4'194'304;

// The inode of a descriptor's "socket:[N]" link.
std::optional<std::uint32_t> socketInode(std::string_view link) {
    constexpr std::string_view prefix = "socket:[";
    if (!link.starts_with(prefix) || !link.ends_with(']')) return std::nullopt;
    const std::string_view digits = link.substr(prefix.size(), link.size() - prefix.size() - 1);
    return wholeNumber<std::uint32_t>(digits);
}

}  // namespace

std::int64_t readPidMax(const std::string& procRoot) {
    std::ifstream file(procRoot + "/sys/kernel/pid_max");
    std::int64_t value = 0;
    if (file >> value && value > 1) return value;
    return kPidCeiling;
}

namespace {

// The walk both searches make: ascending, so the first holder found is the
// lowest pid; `visits` says which processes' descriptors are read.
std::map<std::uint32_t, ProcessToken> walkOwners(const std::set<std::uint32_t>& inodes, std::uint32_t uid,
                                                 const std::string& procRoot, const std::vector<pid_t>& pids,
                                                 const std::function<bool(pid_t)>& visits, std::size_t* foldersRead,
                                                 pid_t* stoppedAt = nullptr) {
    std::map<std::uint32_t, ProcessToken> owners;
    if (inodes.empty()) return owners;
    const ProcessTable table(procRoot);
    const std::int64_t pidMax = readPidMax(procRoot);
    for (pid_t pid : pids) {
        if (pid > pidMax) break;
        if (visits && !visits(pid)) continue;
        // Most of the table is kernel threads, which hold no descriptors.
        const auto before = readProcessStart(pid, procRoot);
        if (!before || before->kernelThread) continue;
        std::map<std::uint32_t, ProcessToken> found;
        if (foldersRead) ++*foldersRead;
        table.forEachOpenDescriptor(pid, [&](const OpenDescriptor& descriptor) {
            const auto inode = socketInode(descriptor.path);
            if (inode && inodes.contains(*inode) && !owners.contains(*inode)) found[*inode] = {pid, before->startTime};
            return true;
        });
        // The user is read only for the few processes holding a wanted socket.
        if (found.empty() || table.readRealUid(pid) != uid) continue;
        if (readProcessStartTime(pid, procRoot) != before->startTime) continue;
        owners.merge(found);
        if (owners.size() == inodes.size()) {
            if (stoppedAt) *stoppedAt = pid;
            break;
        }
    }
    return owners;
}

}  // namespace

std::map<std::uint32_t, ProcessToken> findSocketOwners(const std::set<std::uint32_t>& inodes, std::uint32_t uid,
                                                       const std::string& procRoot, std::size_t* foldersRead) {
    if (inodes.empty()) return {};
    return walkOwners(inodes, uid, procRoot, ProcessTable(procRoot).listAllPids(), nullptr, foldersRead);
}

std::map<std::uint32_t, ProcessToken> SocketOwnerSearch::find(const std::set<std::uint32_t>& firstLooks,
                                                              const std::set<std::uint32_t>& againLooks,
                                                              const std::set<pid_t>& likelyHolders, std::uint32_t uid,
                                                              const std::string& procRoot) {
    if (firstLooks.empty() && againLooks.empty()) return {};
    const std::vector<pid_t> pids = ProcessTable(procRoot).listAllPids();
    // Another /proc knows none of these processes.
    if (procRoot != procRoot_) listed_.clear();
    procRoot_ = procRoot;
    const bool whole = !againLooks.empty() || listed_.empty();
    std::set<std::uint32_t> wanted = againLooks;
    wanted.insert(firstLooks.begin(), firstLooks.end());
    std::function<bool(pid_t)> visits;
    if (!whole) visits = [&](pid_t pid) { return !listed_.contains(pid) || likelyHolders.contains(pid); };
    if (whole) ++wholeWalks_;
    pid_t stoppedAt = 0;
    auto owners = walkOwners(wanted, uid, procRoot, pids, visits, &foldersRead_, &stoppedAt);
    // A process the walk never reached stays new for the next one.
    std::set<pid_t> listed;
    for (pid_t pid : pids) {
        if (stoppedAt == 0 || pid <= stoppedAt || listed_.contains(pid)) listed.insert(pid);
    }
    listed_ = std::move(listed);
    return owners;
}

std::vector<UnixSocketRow> readUnixSocketTable(const std::string& procRoot) {
    std::vector<UnixSocketRow> rows;
    const auto table = readWholeFile(procRoot + "/net/unix");
    if (!table) return rows;
    for (std::string_view line : splitLines(*table)) {
        // The path is the rest of the line: it may hold blanks.
        const auto fields = splitWordsAtMost(line, 8);
        if (fields.size() < 7) continue;
        const auto flags = wholeNumber<unsigned long>(fields[3], 16);
        const auto type = wholeNumber<unsigned>(fields[4], 16);
        const auto inode = wholeNumber<std::uint64_t>(fields[6]);
        if (!flags || !type || !inode) continue;  // the column line among them
        UnixSocketRow row{*flags, *type, *inode, {}};
        if (fields.size() == 8) row.path = std::string(trimmedView(fields[7], " \r"));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vantry
