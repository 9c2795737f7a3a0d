#include "platform/SocketOwners.h"

#include "base/Text.h"
#include "platform/AtomicFile.h"
#include "platform/ProcessTable.h"

#include <fstream>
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

std::map<std::uint32_t, ProcessToken> findSocketOwners(const std::set<std::uint32_t>& inodes, std::uint32_t uid,
                                                       const std::string& procRoot, std::size_t* foldersRead) {
    std::map<std::uint32_t, ProcessToken> owners;
    if (inodes.empty()) return owners;
    const ProcessTable table(procRoot);
    const std::int64_t pidMax = readPidMax(procRoot);
    // Ascending, so the first holder found is the lowest pid.
    for (pid_t pid : table.listAllPids()) {
        if (pid > pidMax) break;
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
        if (owners.size() == inodes.size()) break;
    }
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
