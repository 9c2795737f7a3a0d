#pragma once

#include "platform/ProcessControl.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The kernel's largest process id (<procRoot>/sys/kernel/pid_max), or the
// kernel's own ceiling (4,194,304) when the file cannot be read.
std::int64_t readPidMax(const std::string& procRoot = "/proc");

// Which process holds each socket, by the socket's inode: the descriptors
// under <procRoot>/<pid>/fd of the processes whose real user is `uid`, with
// ids from 1 to readPidMax. An inode held by several processes (a fork, a
// passed descriptor) goes to the lowest pid. Each owner comes with the start
// time read around the walk of its descriptors; a process whose start time
// cannot be read, or changed meanwhile, owns nothing. The walk stops once
// every inode has an owner; inodes nobody holds are left out. Kernel threads
// are passed over on their stat flags, and a process's user is read only
// when it holds one of the inodes. With `foldersRead`, the number of
// descriptor folders read is added to it.
std::map<std::uint32_t, ProcessToken> findSocketOwners(const std::set<std::uint32_t>& inodes, std::uint32_t uid,
                                                       const std::string& procRoot = "/proc",
                                                       std::size_t* foldersRead = nullptr);

// findSocketOwners that reads as few descriptor folders as it can. A socket
// looked for a first time is looked for only in the processes that were not
// there at the last search and in the likely holders the caller names (the
// holders of its other sockets, of the ones that closed): a new socket is
// most often a new process's, or one more of a process that holds sockets.
// A socket looked for again, or whose holder is not known to be any of
// those, is looked for in every process. So a socket of a process already
// walked is found at the second search at the latest. One search at a time:
// not thread-safe.
class SocketOwnerSearch {
public:
    std::map<std::uint32_t, ProcessToken> find(const std::set<std::uint32_t>& firstLooks,
                                               const std::set<std::uint32_t>& againLooks,
                                               const std::set<pid_t>& likelyHolders, std::uint32_t uid,
                                               const std::string& procRoot = "/proc");
    // Descriptor folders read by all its searches.
    std::size_t foldersRead() const { return foldersRead_; }
    // Searches that went through every process.
    int wholeWalks() const { return wholeWalks_; }

private:
    std::set<pid_t> listed_;  // the pids there at the last search
    std::string procRoot_;
    std::size_t foldersRead_ = 0;
    int wholeWalks_ = 0;
};

// One row of the kernel's table of Unix sockets, <procRoot>/net/unix
// ("Num RefCount Protocol Flags Type St Inode [Path]").
struct UnixSocketRow {
    unsigned long flags = 0;  // __SO_ACCEPTCON (0x10000) on a listening socket
    unsigned type = 0;        // SOCK_STREAM, SOCK_DGRAM, ...
    std::uint64_t inode = 0;
    std::string path;  // empty when unbound, "@name" for an abstract one
};

// The rows of <procRoot>/net/unix, the column line and rows that do not read
// left out; nothing when the table cannot be read.
std::vector<UnixSocketRow> readUnixSocketTable(const std::string& procRoot = "/proc");

}  // namespace vantry
