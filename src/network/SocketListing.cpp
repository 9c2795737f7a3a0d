/*
 * Lists the TCP and Unix sockets of one user with the processes that own them. TCP sockets come
 * from a helper's lsof text if it has both sections, else from a reader's entries, else from the
 * tables under procRoot. Entries and tables become TcpTableRow values, which are matched by inode
 * to an owner and described from the process snapshot. SocketOwnerMemo carries owners from one
 * refresh to the next, so that the costly search of process descriptors is made for what has
 * changed and, at intervals, for everything. listSockets ties these steps together.
 */
#include "network/SocketListing.h"

#include "base/Text.h"
#include "network/UnixSocketLister.h"
#include "platform/ProcessControl.h"
#include "platform/SocketOwners.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

namespace vantry {

namespace {

// State codes as the table's fourth column gives them in hex; readTcpTable skips rows in any other
// state.
constexpr int kTcpEstablished = 0x01;
constexpr int kTcpListen = 0x0A;

// Gives 0 for text that is no number; parseLsofFields then reads no start time for it.
std::int32_t pidValue(std::string_view text) {
    return wholeNumber<std::int32_t>(text, 10, PlusSign::allowed).value_or(0);
}

// An end as lsof writes it: "*" for a wildcard address, IPv6 in brackets.
std::string endpointText(const std::string& address, int port, bool ipv6) {
    const bool wildcard = address == "0.0.0.0" || address == "::";
    const std::string host = wildcard ? "*" : ipv6 ? "[" + address + "]" : address;
    return host + ":" + std::to_string(port);
}

TcpTableRow tableRow(bool ipv6, bool listening, const std::string& local, int localPort, const std::string& remote,
                     int remotePort, std::uint32_t inode, std::uint32_t uid) {
    TcpTableRow row;
    row.port = localPort;
    row.inode = inode;
    row.uid = uid;
    row.address = endpointText(local, localPort, ipv6);
    if (listening) {
        row.state = NetworkState::listening;
    } else {
        row.state = NetworkState::established;
        row.remote = endpointText(remote, remotePort, ipv6);
        row.address += "->" + *row.remote;
    }
    return row;
}

// "0100007F:0277" (IPv4) or 32 hex digits and a port (IPv6): the kernel
// prints each 32-bit word of the address as it lies in memory.
struct TableEndpoint {
    std::string address;  // as inet_ntop writes it
    int port = 0;
};

// "0100007F:0277" is one word, 0x0100007F. On a little-endian machine it lies in memory as the
// bytes 7F 00 00 01, which inet_ntop prints as 127.0.0.1. The port is a plain hex number, 0x0277 =
// 631, and needs no byte swap. A wrong length or a bad digit gives no endpoint.
std::optional<TableEndpoint> tableEndpoint(std::string_view text, int family) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view hex = text.substr(0, colon);
    const auto port = wholeNumber<std::uint16_t>(text.substr(colon + 1), 16);
    const std::size_t words = family == AF_INET ? 1 : 4;
    if (!port || hex.size() != words * 8) return std::nullopt;
    // Filled word by word in host order, which puts the bytes back as the kernel held them;
    // swapping them here would reverse each group of four.
    std::uint32_t address[4] = {};
    for (std::size_t word = 0; word < words; ++word) {
        const auto value = wholeNumber<std::uint32_t>(hex.substr(word * 8, 8), 16);
        if (!value) return std::nullopt;
        address[word] = *value;
    }
    char printed[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(family, address, printed, sizeof printed)) return std::nullopt;
    return TableEndpoint{printed, *port};
}

// Appends to `rows`, so both families can share one list. A table that cannot be opened adds
// nothing.
void readTcpTable(const std::string& path, int family, std::vector<TcpTableRow>& rows) {
    std::ifstream table(path);
    std::string line;
    std::getline(table, line);  // the column names
    // "sl local rem st tx:rx tr:when retrnsmt uid timeout inode ..."
    while (std::getline(table, line)) {
        const auto columns = splitNonEmpty(line, ' ');
        // The inode is the tenth column, index 9; a shorter line cannot be read.
        if (columns.size() < 10) continue;
        const auto state = wholeNumber<int>(columns[3], 16);
        const auto inode = wholeNumber<std::uint32_t>(columns[9]);
        const auto uid = wholeNumber<std::uint32_t>(columns[7]);
        // Inode 0 names no socket that a process descriptor could be matched to.
        if (!state || (*state != kTcpListen && *state != kTcpEstablished) || !inode || *inode == 0 || !uid) continue;
        const auto local = tableEndpoint(columns[1], family);
        const auto remote = tableEndpoint(columns[2], family);
        if (!local || !remote) continue;
        rows.push_back(tableRow(family == AF_INET6, *state == kTcpListen, local->address, local->port,
                                remote->address, remote->port, *inode, *uid));
    }
}

NetworkSocket socketRecord(ProcessToken owner, DescribedProcess process, int port, NetworkState state,
                           const std::string& address, std::optional<std::string> remote) {
    NetworkSocket socket;
    socket.id = std::to_string(owner.pid) + ":" + address + ":" + std::string(rawValue(state));
    socket.pid = owner.pid;
    socket.startTime = owner.startTime;
    socket.processName = std::move(process.name);
    socket.project = std::move(process.project);
    socket.spawnerKind = process.kind;
    socket.port = port;
    socket.state = state;
    socket.address = address;
    socket.remote = std::move(remote);
    return socket;
}

// How the owner of each of `inodes` is listed: from the snapshot, else by
// its command.
std::map<pid_t, DescribedProcess> describeOwners(const SocketInodes& inodes,
                                                 const std::map<std::uint32_t, ProcessToken>& owners,
                                                 const ProcessSnapshot* snapshot, const std::string& procRoot) {
    std::map<pid_t, DescribedProcess> described;
    // Both in inode order: one pass over the two.
    auto owner = owners.begin();
    // Relies on `inodes` being in ascending order. With inodes 5 and 9 and owners for 3 and 9, 5
    // moves past owner 3 and finds no match, then 9 matches without going back.
    for (std::uint32_t inode : inodes) {
        while (owner != owners.end() && owner->first < inode) ++owner;
        if (owner == owners.end()) break;
        if (owner->first != inode) continue;
        const ProcessToken token = owner->second;
        // One description per process: a server with 50 sockets has its command read once.
        auto [entry, added] = described.try_emplace(token.pid);
        if (!added) continue;
        std::string command;
        // The comm file is read just for processes the snapshot does not hold. If the process has
        // ended meanwhile, the command stays empty.
        if (!(snapshot && snapshot->process(token.pid))) {
            std::ifstream comm(procRoot + "/" + std::to_string(token.pid) + "/comm");
            std::getline(comm, command);
        }
        entry->second = describeProcess(token.pid, command, snapshot);
    }
    return described;
}

// The table rows of the owned sockets, as the listing shows them.
std::vector<NetworkSocket> tableSockets(const std::vector<TcpTableRow>& rows,
                                        const std::map<std::uint32_t, ProcessToken>& owners,
                                        const std::map<pid_t, DescribedProcess>& described) {
    std::vector<NetworkSocket> sockets;
    for (const TcpTableRow& row : rows) {
        const auto owner = owners.find(row.inode);
        if (owner == owners.end()) continue;
        const ProcessToken token = owner->second;
        // at() throws for a process without a description, so `described` must come from
        // describeOwners with the same owners and with the inodes of all owned rows.
        sockets.push_back(socketRecord(token, described.at(token.pid), row.port, row.state, row.address, row.remote));
    }
    std::stable_sort(sockets.begin(), sockets.end(), [](const NetworkSocket& a, const NetworkSocket& b) {
        if (a.state != b.state) return a.state == NetworkState::listening;
        // Addresses compare as text, so within one process "*:10000" comes before "*:9000".
        return std::tie(a.pid, a.address) < std::tie(b.pid, b.address);
    });
    return sockets;
}

// The inode of an entry the listing may show, as tcpRows keeps it.
std::optional<std::uint32_t> listedInode(const TcpSocketEntry& entry) {
    // Owners are keyed by 32-bit inodes, so a larger number is dropped rather than cut down to
    // another socket's. listSockets and tcpRows both filter here and so agree on which entries
    // count.
    if (entry.inode == 0 || entry.inode > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(entry.inode);
}

}  // namespace

std::string_view helperSectionSeparator() { return "\n\x01vantry-section\x01\n"; }

std::optional<int> portOf(std::string_view address) {
    // The last colon, as IPv6 addresses hold others: "[::1]:8080" gives 8080. "*:*" and a text
    // ending in a colon give no port.
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos || colon + 1 == address.size()) return std::nullopt;
    const std::string_view digits = address.substr(colon + 1);
    return wholeNumber<int>(digits);
}

// The snapshot comes first and `command` is the fallback, which brings no project or spawner kind.
DescribedProcess describeProcess(std::int32_t pid, const std::string& command, const ProcessSnapshot* snapshot) {
    if (snapshot) {
        if (const TrackedProcess* process = snapshot->process(pid))
            return {process->displayName(), process->project, process->spawner.kind};
    }
    return {command, std::nullopt, std::nullopt};
}

// Reads lsof's field output, where the first letter of a line tells what the rest is. "p412",
// "cnode", "n*:5000", "TST=LISTEN" make one listening socket of process 412 on port 5000. A socket
// is held back until the next process, descriptor or name line, because its state follows its
// name. A socket whose state was not read gets `defaultState`.
std::vector<NetworkSocket> parseLsofFields(std::string_view text, NetworkState defaultState,
                                           const ProcessSnapshot* snapshot, const std::string& procRoot) {
    std::vector<NetworkSocket> sockets;
    // Start times by pid, so a process with many sockets is read once; 0 stands for one that could
    // not be read.
    std::map<std::int32_t, std::uint64_t> startTimes;
    std::int32_t pid = 0;
    std::string command;
    std::optional<std::string> name;
    std::optional<NetworkState> state;

    auto flush = [&] {
        if (!name) return;
        const NetworkState shown = state.value_or(defaultState);
        const std::string& whole = *name;
        std::string local = whole;
        std::optional<std::string> remote;
        if (const auto arrow = whole.find("->"); arrow != std::string::npos) {
            local = whole.substr(0, arrow);
            remote = whole.substr(arrow + 2);
        }
        const auto port = portOf(local);
        // Without a numeric local port there is nothing to list.
        if (!port) return;
        auto [entry, added] = startTimes.try_emplace(pid, 0);
        if (added && pid > 0) entry->second = readProcessStartTime(pid, procRoot).value_or(0);
        DescribedProcess process = describeProcess(pid, command, snapshot);
        sockets.push_back(socketRecord({pid, entry->second}, std::move(process), *port, shown, whole, std::move(remote)));
    };

    for (std::string_view line : splitNonEmpty(text, '\n')) {
        const char tag = line.front();
        const std::string_view value = line.substr(1);
        switch (tag) {
            case 'p':
                // Must run before the fields change: the pending socket belongs to the previous
                // pid and command.
                flush();
                name.reset();
                state.reset();
                command.clear();
                pid = pidValue(value);
                break;
            case 'c': command = std::string(value); break;
            case 'f':
                flush();
                name.reset();
                state.reset();
                break;
            case 'n':
                // Linux lsof prints a descriptor line only when asked; a new
                // name always starts a new socket.
                flush();
                // A state counts for the name above it, so one read earlier is dropped.
                state.reset();
                name = std::string(value);
                break;
            case 'T':
                if (value.starts_with("ST=")) {
                    if (value.substr(3) == "LISTEN") state = NetworkState::listening;
                    if (value.substr(3) == "ESTABLISHED") state = NetworkState::established;
                }
                break;
            default: break;
        }
    }
    // No line follows the last socket to push it out.
    flush();
    return sockets;
}

std::vector<TcpTableRow> readTcpTables(const std::string& procRoot) {
    std::vector<TcpTableRow> rows;
    readTcpTable(procRoot + "/net/tcp", AF_INET, rows);
    readTcpTable(procRoot + "/net/tcp6", AF_INET6, rows);
    return rows;
}

// Sorts what needs a search into `first`, for sockets not looked for before, and `again`, for
// those whose owner has ended or whose earlier search covered the likely processes only. A socket
// that a whole walk left without an owner is in neither and waits for the next whole walk.
SocketOwnerMemo::Lacking SocketOwnerMemo::lacking(const SocketInodes& tcpInodes,
                                                  const std::map<std::uint32_t, std::string>& pathOf,
                                                  const std::string& procRoot) const {
    std::map<pid_t, bool> alive;
    auto runs = [&](const ProcessToken& token) {
        auto [entry, added] = alive.try_emplace(token.pid, false);
        // A pid that is gone or was given to a new process has no matching start time, so its
        // sockets are searched again. Kept by pid to read each process once per call.
        if (added) entry->second = readProcessStartTime(token.pid, procRoot) == token.startTime;
        return entry->second;
    };
    Lacking lacking;
    for (std::uint32_t inode : tcpInodes) {
        if (!lookedFor_.contains(inode)) {
            lacking.first.insert(inode);
            continue;
        }
        const auto owner = owners_.find(inode);
        if (owner == owners_.end() ? lookedOnce_.contains(inode) : !runs(owner->second)) lacking.again.insert(inode);
    }
    // By path: whether it is new, or held and now by nobody known who runs,
    // or looked for among the likely processes only.
    enum class Walk { none, first, again };
    // Several Unix sockets can share one path, such as a listener and the connections it accepted,
    // so the verdict is reached per path. When a running process is known to hold the path, a new
    // connection there has a new inode but starts no search.
    std::map<std::string_view, Walk> walkPath;
    for (const auto& [inode, path] : pathOf) {
        const auto before = pathHeld_.find(path);
        // A new path starts as `first`. One that had a holder starts as `again` until a running
        // owner turns up below, and one that a search left without a holder starts as `none`.
        auto [entry, added] =
            walkPath.try_emplace(path, before == pathHeld_.end() ? Walk::first : before->second ? Walk::again : Walk::none);
        if (before == pathHeld_.end()) continue;
        if (lookedOnce_.contains(inode) && !before->second) entry->second = Walk::again;
        const auto owner = owners_.find(inode);
        if (owner != owners_.end() && runs(owner->second)) entry->second = Walk::none;
    }
    // A second pass, since the verdict on a path is known only after all its inodes were seen. All
    // inodes of the path are then searched together.
    for (const auto& [inode, path] : pathOf) {
        const Walk walk = walkPath.find(path)->second;
        if (walk == Walk::first) lacking.first.insert(inode);
        if (walk == Walk::again) lacking.again.insert(inode);
    }
    return lacking;
}

// True if the last answer can be given again: same user, same root, same sockets, no search left
// half done, and all holders still running with the start times they had. The cheap comparisons
// come first, as the last check reads a file per process.
bool SocketOwnerMemo::answerHolds(const SocketInodes& tcpInodes,
                                  const std::map<std::uint32_t, std::string>& pathOf, std::uint32_t uid,
                                  const std::string& procRoot) const {
    if (walks_ == 0 || uid != uid_ || procRoot != procRoot_ || !lookedOnce_.empty()) return false;
    if (tcpInodes != askedTcp_ || pathOf != askedPaths_) return false;
    return std::all_of(holders_.begin(), holders_.end(), [&](const ProcessToken& token) {
        return readProcessStartTime(token.pid, procRoot) == token.startTime;
    });
}

const std::map<std::uint32_t, ProcessToken>& SocketOwnerMemo::owners(
    const SocketInodes& tcpInodes, const std::map<std::uint32_t, std::string>& pathOf, std::uint32_t uid,
    const std::string& procRoot) {
    // Idle sockets ask the same at every refresh: answered without a look at each.
    asBefore_ = sinceWalk_ + 1 < kRewalkEvery && answerHolds(tcpInodes, pathOf, uid, procRoot);
    if (asBefore_) {
        ++sinceWalk_;
        return owners_;
    }
    askedTcp_ = tcpInodes;
    askedPaths_ = pathOf;
    std::set<std::uint32_t> wanted(tcpInodes.begin(), tcpInodes.end());
    for (const auto& [inode, path] : pathOf) wanted.insert(inode);
    const bool whole = ++sinceWalk_ >= kRewalkEvery || walks_ == 0 || uid != uid_ || procRoot != procRoot_;
    // A whole walk asks for everything as `again`. With `first` empty, nothing is marked below as
    // looked for only once.
    const Lacking missing = whole ? Lacking{{}, wanted} : lacking(tcpInodes, pathOf, procRoot);
    if (whole) {
        sinceWalk_ = 0;
        owners_.clear();
        pathHeld_.clear();
        formerHolders_.clear();
    }
    std::set<std::uint32_t> lookedOnce;
    if (whole || !missing.first.empty() || !missing.again.empty()) {
        ++walks_;
        // merge() keeps an entry that is already there, so an ended owner left in place would shut
        // out the one just found.
        for (const auto* inodes : {&missing.first, &missing.again})
            for (std::uint32_t inode : *inodes) owners_.erase(inode);
        // Processes that own sockets now or did before are the likeliest to own new ones; the
        // search is given them as a hint.
        std::set<pid_t> likely = formerHolders_;
        for (const auto& [inode, owner] : owners_) likely.insert(owner.pid);
        const int wholeBefore = search_.wholeWalks();
        auto found = search_.find(missing.first, missing.again, likely, uid, procRoot);
        // An unchanged count means the search did not go through all processes. New sockets it
        // missed are noted, which makes the next call search for them again and keeps answerHolds
        // from repeating this answer.
        if (search_.wholeWalks() == wholeBefore) {
            for (std::uint32_t inode : missing.first)
                if (!found.contains(inode)) lookedOnce.insert(inode);
        }
        // Has to follow the check above, because merge() moves entries out of `found` and they
        // would then seem missing.
        owners_.merge(found);
    }
    lookedOnce_ = std::move(lookedOnce);
    uid_ = uid;
    procRoot_ = procRoot;
    lookedFor_ = std::move(wanted);
    // Forgets owners of sockets that have closed but keeps their pids as hints, since such a
    // process may soon open another.
    std::erase_if(owners_, [&](const auto& entry) {
        if (lookedFor_.contains(entry.first)) return false;
        formerHolders_.insert(entry.second.pid);
        return true;
    });
    std::map<std::string, bool, std::less<>> held;
    // A path without an owner gets an entry too, holding false; without it the path would count as
    // new at the next call.
    for (const auto& [inode, path] : pathOf) held[path] |= owners_.contains(inode);
    pathHeld_ = std::move(held);
    holders_.clear();
    for (const auto& [inode, owner] : owners_) holders_.insert(owner);
    // Refers to the memo's own map, which the next call may change; a caller that needs it longer
    // must copy it.
    return owners_;
}

// Keeps rows of all users; those without a known owner drop out in tableSockets.
std::vector<TcpTableRow> tcpRows(const std::vector<TcpSocketEntry>& entries) {
    std::vector<TcpTableRow> rows;
    rows.reserve(entries.size());
    for (const TcpSocketEntry& entry : entries) {
        const auto inode = listedInode(entry);
        if (!inode) continue;
        rows.push_back(tableRow(entry.ipv6, entry.listening, entry.localAddress, entry.localPort, entry.remoteAddress,
                                entry.remotePort, *inode, entry.uid));
    }
    return rows;
}

// `memo` may be null, in which case each call searches the descriptors afresh and lists TCP in
// full.
LocalSockets listSockets(const ProcessSnapshot* snapshot, std::uint32_t uid,
                         const std::optional<std::string>& helperListing, const std::string& procRoot,
                         const TcpSocketReader& readTcp, SocketOwnerMemo* memo) {
    LocalSockets listing;
    std::optional<std::vector<NetworkSocket>> fromHelper;
    if (helperListing) {
        const auto parts = splitFields(*helperListing, helperSectionSeparator());
        // Any other number of parts means the helper's text is incomplete, and TCP is read here as
        // if there were none.
        if (parts.size() == 2) {
            fromHelper = parseLsofFields(parts[0], NetworkState::listening, snapshot, procRoot);
            auto established = parseLsofFields(parts[1], NetworkState::established, snapshot, procRoot);
            fromHelper->insert(fromHelper->end(), std::make_move_iterator(established.begin()),
                               std::make_move_iterator(established.end()));
        }
    }
    std::optional<std::vector<TcpSocketEntry>> entries;
    std::vector<TcpTableRow> tables;
    if (!fromHelper) {
        // No reader, or one that gives no answer, leads to the tables. An empty list is an answer
        // and does not.
        entries = readTcp ? readTcp() : std::nullopt;
        if (!entries) tables = readTcpTables(procRoot);
    }
    const auto pathOf = UnixSocketLister::readTable(procRoot);
    // One walk of the descriptors for both tables.
    SocketInodes inodes;
    if (entries) {
        for (const TcpSocketEntry& entry : *entries)
            if (const auto inode = listedInode(entry); inode && entry.uid == uid) inodes.push_back(*inode);
    }
    for (const TcpTableRow& row : tables)
        if (row.uid == uid) inodes.push_back(row.inode);
    // describeOwners needs ascending order, and the memo compares this list with the previous one,
    // so the same sockets read in another order must give the same list.
    std::sort(inodes.begin(), inodes.end());
    inodes.erase(std::unique(inodes.begin(), inodes.end()), inodes.end());
    std::map<std::uint32_t, ProcessToken> walked;
    if (!memo) {
        std::set<std::uint32_t> wanted(inodes.begin(), inodes.end());
        for (const auto& [inode, path] : pathOf) wanted.insert(inode);
        walked = findSocketOwners(wanted, uid, procRoot);
    }
    const auto& owners = memo ? memo->owners(inodes, pathOf, uid, procRoot) : walked;
    if (fromHelper) {
        listing.tcp = std::move(*fromHelper);
    } else {
        auto described = describeOwners(inodes, owners, snapshot, procRoot);
        const TcpListed* last = memo && memo->lastTcp ? &*memo->lastTcp : nullptr;
        // Idle sockets read the same at every refresh: listed as they were.
        // The last listing kept the memo's owners as they were then, so an
        // answer as before needs no comparing.
        const bool sameOwners = last && (memo->answeredAsBefore() || last->owners == owners);
        // The descriptions are compared too, as a process can change its name or project while its
        // sockets stay the same.
        if (last && entries && last->entries == *entries && sameOwners && last->described == described) {
            // listing.tcp stays empty here; the caller has to go on showing the list it got
            // before.
            listing.tcpAsBefore = true;
        } else {
            listing.tcp = tableSockets(entries ? tcpRows(*entries) : tables, owners, described);
        }
        // Comes after tableSockets, which still reads the entries and descriptions moved away
        // here. The optional keeps its value state when its content is moved, so the test of
        // `entries` below still holds.
        if (memo && entries && !listing.tcpAsBefore)
            memo->lastTcp = TcpListed{std::move(*entries), owners, std::move(described)};
    }
    // A TCP listing from the helper or the tables is not remembered. The older one must go as
    // well: "as before" refers to the memo's previous call, which that listing would no longer
    // match.
    if (memo && !entries) memo->lastTcp.reset();
    listing.unixSockets = UnixSocketLister::join(pathOf, owners, procRoot);
    return listing;
}

}  // namespace vantry
