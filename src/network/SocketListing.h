#pragma once

#include "model/UnixSocket.h"
#include "network/NetworkSocket.h"
#include "platform/ListeningSockets.h"
#include "platform/ProcessControl.h"
#include "platform/SocketOwners.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One listening or established TCP socket of the kernel's tables
// (<procRoot>/net/tcp, then tcp6), its addresses written as lsof writes
// them: "*" for a wildcard address, IPv6 in brackets ("[::1]:631"),
// "local->remote" for a connection.
struct TcpTableRow {
    std::string address;
    std::optional<std::string> remote;
    int port = 0;
    NetworkState state = NetworkState::listening;
    std::uint32_t inode = 0;
    std::uint32_t uid = 0;  // the user whose process made the socket
    friend bool operator==(const TcpTableRow&, const TcpTableRow&) = default;
};

// The rows of both tables in their order; sockets in other states, and
// those no file holds any more (inode 0), are left out; a missing table
// gives none.
std::vector<TcpTableRow> readTcpTables(const std::string& procRoot = "/proc");

// The same rows from the socket-diagnostics dump, in its order.
std::vector<TcpTableRow> tcpRows(const std::vector<TcpSocketEntry>& entries);

// The TCP sockets as the kernel's dump gives them; nothing when refused.
using TcpSocketReader = std::function<std::optional<std::vector<TcpSocketEntry>>()>;

// What a process is listed as.
struct DescribedProcess {
    std::string name;
    std::optional<std::string> project;
    std::optional<SpawnerKind> kind;
    friend bool operator==(const DescribedProcess&, const DescribedProcess&) = default;
};

// The sockets a refresh asks after, by inode: ascending, each once. A
// refresh at rest compares it with the last one's, so it is a flat list.
using SocketInodes = std::vector<std::uint32_t>;

// What a listing made its TCP sockets from (the sockets themselves are the
// page's to keep).
struct TcpListed {
    std::vector<TcpSocketEntry> entries;
    std::map<std::uint32_t, ProcessToken> owners;
    std::map<pid_t, DescribedProcess> described;
};

// The owners the walks of the descriptors found, so that a refresh reads
// descriptors only for what it lacks: a TCP socket it has not looked for, or
// one whose owner has ended; the sockets at a Unix path it has not looked
// for, or at a path it found held that has no listed socket left whose owner
// still runs. Such a walk looks for those sockets alone, so it ends at their
// last holder, and the owners it knows stay. A socket looked for the first
// time is looked for among the processes new since the last walk and the
// holders the memo knows or knew since its last whole walk
// (SocketOwnerSearch); one that was not found there,
// or whose holder ended, is looked for in every process at the next
// refresh. A new socket at a path still held needs no walk (each connection
// accepted at a path is a new socket there). Every `kRewalkEvery` refreshes
// since the last whole walk it walks for everything: a socket handed to
// another process, or a lower pid holding a path, shows by then. That walk
// reads every process's descriptors and changes nothing at rest, so it
// comes every 5 min of the 5 s refresh; a holder that ends is looked for
// again at the next refresh whatever the count. One refresh at a time: not
// thread-safe.
class SocketOwnerMemo {
public:
    static constexpr int kRewalkEvery = 60;

    // findSocketOwners over `tcpInodes` and the inodes of `pathOf` (the Unix
    // sockets bound to a path), answered from what earlier walks found while
    // that holds: joined with `pathOf`, the same paths and holders.
    // The answer stays valid until the next call.
    const std::map<std::uint32_t, ProcessToken>& owners(const SocketInodes& tcpInodes,
                                                        const std::map<std::uint32_t, std::string>& pathOf,
                                                        std::uint32_t uid, const std::string& procRoot);
    // Whether the last answer was the one before it, unchanged (no walk ran).
    bool answeredAsBefore() const { return asBefore_; }
    int walks() const { return walks_; }
    // What the last listing with this memo made its TCP sockets from, out
    // of the kernel's dump: the next made of the same is the same list.
    std::optional<TcpListed> lastTcp;
    // Descriptor folders read by all its walks.
    std::size_t foldersRead() const { return search_.foldersRead(); }

private:
    // The sockets of this refresh that a walk must look for: for the first
    // time, and again in every process.
    struct Lacking {
        std::set<std::uint32_t> first;
        std::set<std::uint32_t> again;
    };
    Lacking lacking(const SocketInodes& tcpInodes, const std::map<std::uint32_t, std::string>& pathOf,
                    const std::string& procRoot) const;
    // The same sockets asked after as last time, nothing looked for once
    // only, and every holder still running: no walk could change the answer.
    bool answerHolds(const SocketInodes& tcpInodes, const std::map<std::uint32_t, std::string>& pathOf,
                     std::uint32_t uid, const std::string& procRoot) const;

    std::set<std::uint32_t> lookedFor_;
    // What the last refresh asked after, and the holders it found.
    SocketInodes askedTcp_;
    std::map<std::uint32_t, std::string> askedPaths_;
    std::set<ProcessToken> holders_;
    // Looked for once among the likely processes only, and not found.
    std::set<std::uint32_t> lookedOnce_;
    std::map<std::uint32_t, ProcessToken> owners_;
    std::map<std::string, bool, std::less<>> pathHeld_;  // each path looked for: whether a process held it
    // Holders of sockets no longer listed, since the last whole walk.
    std::set<pid_t> formerHolders_;
    std::uint32_t uid_ = 0;
    std::string procRoot_;
    int sinceWalk_ = 0;
    int walks_ = 0;
    bool asBefore_ = false;
    SocketOwnerSearch search_;
};

// What the socket refresh lists.
struct LocalSockets {
    std::vector<NetworkSocket> tcp;
    std::vector<UnixSocket> unixSockets;
    // The TCP sockets are those of the last listing with the memo
    // (SocketOwnerMemo::lastTcp), not made again; `tcp` is then left empty.
    bool tcpAsBefore = false;
};

// The listening and established TCP sockets of the user's processes and
// their Unix sockets bound to a path, joined by inode with the descriptors
// of the processes whose real user is `uid`, in one walk of <procRoot>
// (findSocketOwners: a socket goes to the lowest pid holding it, with that
// process's start time); no tool is run. Another user's TCP socket is not
// looked for: none of the user's processes made it, so it is not listed. The TCP sockets come from
// `readTcp` (the socket-diagnostics dump), else from <procRoot>/net/tcp and
// tcp6; the helper's two-section listing, when given and whole, stands for
// them. The Unix sockets come from <procRoot>/net/unix. With a memo, a walk
// is skipped while the memo's answer holds, and a dump that reads as the
// last one, with the same owners described the same, gives the last list.
// Listeners come first; each part is ordered by pid, then address.
// Blocking: run off the main thread.
LocalSockets listSockets(const ProcessSnapshot* snapshot, std::uint32_t uid,
                         const std::optional<std::string>& helperListing = std::nullopt,
                         const std::string& procRoot = "/proc", const TcpSocketReader& readTcp = readTcpSocketEntries,
                         SocketOwnerMemo* memo = nullptr);

// The separator of the helper's listing: "\n\x01vantry-section\x01\n".
std::string_view helperSectionSeparator();

// One socket record per name line of lsof's "-F pcfnT" output (the
// descriptor lines may be missing: each name line starts a record); a record takes
// the state of its own "TST=" line, else `defaultState`; a local part without
// a numeric port gives none. Name, project and spawner kind come from
// describeProcess; the start time is read from `procRoot` as the text is
// parsed (right after lsof ran), 0 when the process is already gone.
std::vector<NetworkSocket> parseLsofFields(std::string_view text, NetworkState defaultState,
                                           const ProcessSnapshot* snapshot, const std::string& procRoot = "/proc");

// The number after the last ":", if any ("*:8080" → 8080, "127.0.0.1:*" → none).
std::optional<int> portOf(std::string_view address);

// The snapshot's process for the pid, else lsof's command name alone.
DescribedProcess describeProcess(std::int32_t pid, const std::string& command, const ProcessSnapshot* snapshot);

}  // namespace vantry
