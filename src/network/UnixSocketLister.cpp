#include "network/UnixSocketLister.h"

#include "base/Text.h"
#include "platform/SocketOwners.h"
#include "processes/CommandPresence.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace vantry {

std::string lsofProgram() {
    std::string found = findCommand("lsof");
    return found.empty() ? std::string("lsof") : found;
}

std::vector<UnixSocket> UnixSocketLister::list(CommandRunner& commands) {
    return parse(commands.run(lsofProgram(), {"-U", "-F", "pcn"}, 10.0).out);
}

std::map<std::uint32_t, std::string> UnixSocketLister::readTable(const std::string& procRoot) {
    std::map<std::uint32_t, std::string> pathOf;
    for (UnixSocketRow& row : readUnixSocketTable(procRoot)) {
        if (row.inode > UINT32_MAX || !row.path.starts_with('/')) continue;
        pathOf[static_cast<std::uint32_t>(row.inode)] = std::move(row.path);
    }
    return pathOf;
}

std::vector<UnixSocket> UnixSocketLister::join(const std::map<std::uint32_t, std::string>& pathOf,
                                               const std::map<std::uint32_t, ProcessToken>& owners,
                                               const std::string& procRoot) {
    std::map<std::string, std::pair<pid_t, std::string>> holders;
    for (const auto& [inode, token] : owners) {
        const auto path = pathOf.find(inode);
        if (path == pathOf.end()) continue;
        auto [entry, added] = holders.try_emplace(path->second, token.pid, std::string());
        if (!added && token.pid < entry->second.first) entry->second.first = token.pid;
    }
    std::vector<UnixSocket> sockets;
    for (auto& [path, holder] : holders) {
        std::ifstream comm(procRoot + "/" + std::to_string(holder.first) + "/comm");
        std::string command;
        std::getline(comm, command);
        sockets.push_back({path, path, command, static_cast<std::int32_t>(holder.first)});
    }
    return sockets;  // the map kept them in path order
}

std::vector<UnixSocket> UnixSocketLister::read(const std::string& procRoot, std::uint32_t uid) {
    const auto pathOf = readTable(procRoot);
    if (pathOf.empty()) return {};
    std::set<std::uint32_t> inodes;
    for (const auto& [inode, path] : pathOf) inodes.insert(inode);
    return join(pathOf, findSocketOwners(inodes, uid, procRoot), procRoot);
}

std::vector<UnixSocket> UnixSocketLister::parse(std::string_view text) {
    std::vector<UnixSocket> sockets;
    std::set<std::string, std::less<>> taken;
    std::int32_t pid = 0;
    std::string command;
    for (std::string_view line : splitNonEmpty(text, '\n')) {
        std::string_view value = line.substr(1);
        switch (line.front()) {
            case 'p': {
                pid = wholeNumber<std::int32_t>(value, 10, PlusSign::allowed).value_or(0);
                break;
            }
            case 'c': command = std::string(value); break;
            case 'n': {
                // Linux lsof follows the path with " type=STREAM" and the like.
                if (const auto type = value.find(" type="); type != std::string_view::npos) value = value.substr(0, type);
                if (value.starts_with('/') && taken.insert(std::string(value)).second)
                    sockets.push_back({std::string(value), std::string(value), command, pid});
                break;
            }
            default: break;
        }
    }
    std::sort(sockets.begin(), sockets.end(), [](const UnixSocket& a, const UnixSocket& b) { return a.path < b.path; });
    return sockets;
}

}  // namespace vantry
