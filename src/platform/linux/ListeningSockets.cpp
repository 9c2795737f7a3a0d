#include "platform/ListeningSockets.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>

namespace vantry {

namespace {

constexpr int kListenState = 10;  // TCP_LISTEN

std::string addressText(int family, const __be32* words) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(family, words, text, sizeof(text))) return {};
    return text;
}

constexpr int kEstablishedState = 1;  // TCP_ESTABLISHED
constexpr int kSynSentState = 2;
constexpr int kSynRecvState = 3;
// The states a connection passes on its way to established.
constexpr std::uint32_t kConnectionStates = (1u << kEstablishedState) | (1u << kSynSentState) | (1u << kSynRecvState);

bool inStates(const DiagSocket& socket, std::uint32_t states) {
    return socket.state < 32 && (states & (1u << socket.state)) != 0;
}

// The listeners' entries.
std::vector<TcpSocketEntry> listenerEntries(const std::vector<DiagSocket>& listeners) {
    std::vector<TcpSocketEntry> entries;
    for (const DiagSocket& socket : listeners)
        if (socket.state == kListenState) entries.push_back(tcpSocketEntry(socket));
    return entries;
}

}  // namespace

bool isLoopbackAddress(std::string_view address) {
    if (address == "::1") return true;
    if (address.starts_with("::ffff:")) address.remove_prefix(7);
    return address.starts_with("127.");
}

std::optional<std::vector<ListeningSocket>> readListeningTcpSockets() {
    auto diag = SocketDiag::open(false);
    if (!diag) return std::nullopt;
    const DiagDump dump = diag->dumpStates(1u << kListenState, std::chrono::steady_clock::now() + std::chrono::seconds(1));
    if (!dump.complete) return std::nullopt;
    std::vector<ListeningSocket> found;
    for (const DiagSocket& socket : dump.sockets) {
        if (socket.state != kListenState) continue;
        const TcpSocketEntry entry = tcpSocketEntry(socket);
        found.push_back({entry.localAddress, entry.localPort, entry.inode, isLoopbackAddress(entry.localAddress)});
    }
    return found;
}

TcpSocketEntry tcpSocketEntry(const DiagSocket& socket) {
    inet_diag_sockid id;
    std::memcpy(&id, socket.id.data(), sizeof(id));
    const int family = socket.family == SocketFamily::inet6 ? AF_INET6 : AF_INET;
    TcpSocketEntry entry;
    entry.ipv6 = family == AF_INET6;
    entry.listening = socket.state == kListenState;
    entry.localAddress = addressText(family, id.idiag_src);
    entry.localPort = ntohs(id.idiag_sport);
    entry.remoteAddress = addressText(family, id.idiag_dst);
    entry.remotePort = ntohs(id.idiag_dport);
    entry.inode = socket.inode;
    entry.uid = socket.uid;
    return entry;
}

TcpSocketTable::TcpSocketTable(std::unique_ptr<SocketDumping> dumps, const std::string& countersProcRoot)
    : dumps_(std::move(dumps)), counters_(countersProcRoot) {}

void TcpSocketTable::keepConnections(std::vector<DiagSocket> sockets) {
    std::erase_if(sockets, [](const DiagSocket& socket) { return !inStates(socket, kConnectionStates); });
    connections_ = std::move(sockets);
    established_.clear();
    for (const DiagSocket& socket : connections_)
        if (socket.state == kEstablishedState) established_.push_back(tcpSocketEntry(socket));
}

std::vector<TcpSocketEntry> TcpSocketTable::entries(const std::vector<DiagSocket>& listeners) const {
    std::vector<TcpSocketEntry> all = listenerEntries(listeners);
    all.insert(all.end(), established_.begin(), established_.end());
    return all;
}

std::optional<std::vector<TcpSocketEntry>> TcpSocketTable::read() {
    // Off the main thread; a reading that takes this long has gone wrong.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto counters = counters_.read();
    // Opening a listener moves no counter: the small listening table is read
    // at every reading.
    if (standstill_.holds(counters)) {
        const DiagDump listeners = dumps_->dumpStates(1u << kListenState, deadline);
        if (listeners.complete) return entries(listeners.sockets);
    }
    if (sameOpens(counters, dumpedAt_) && steady_ && connections_.size() <= SocketDumping::kLookupLimit) {
        const DiagDump listeners = dumps_->dumpStates(1u << kListenState, deadline);
        if (listeners.complete) {
            DiagLookup lookup = dumps_->lookUp(connections_, deadline);
            if (lookup.complete) {
                keepConnections(std::move(lookup.sockets));
                standstill_.readWhole(counters);
                return entries(listeners.sockets);
            }
        }
    }
    DiagDump whole = dumps_->dumpStates((1u << kListenState) | kConnectionStates, deadline);
    if (!whole.complete) {
        keepConnections({});
        steady_ = false;
        dumpedAt_.reset();
        standstill_.readCut();
        return std::nullopt;
    }
    steady_ = sameOpens(counters, dumpedAt_);
    dumpedAt_ = counters;
    standstill_.readWhole(counters);
    keepConnections(whole.sockets);
    return entries(whole.sockets);
}

std::optional<std::vector<TcpSocketEntry>> readTcpSocketEntries() {
    static std::mutex mutex;
    // Never destroyed: a reading may still run while the process exits.
    static TcpSocketTable* table = nullptr;
    std::lock_guard lock(mutex);
    if (!table) {
        auto diag = SocketDiag::open(false);
        if (!diag) return std::nullopt;
        table = new TcpSocketTable(std::move(diag));
    }
    return table->read();
}

std::map<std::uint64_t, std::string> socketOwners(const std::set<std::uint64_t>& inodes, const ProcessTable& table) {
    std::map<std::uint64_t, std::string> owners;
    if (inodes.empty()) return owners;
    for (pid_t pid : table.listAllPids()) {
        std::string program;
        table.forEachOpenDescriptor(pid, [&](const OpenDescriptor& descriptor) {
            constexpr std::string_view kPrefix = "socket:[";
            if (!descriptor.path.starts_with(kPrefix) || !descriptor.path.ends_with("]")) return true;
            std::uint64_t inode = std::strtoull(descriptor.path.c_str() + kPrefix.size(), nullptr, 10);
            if (!inodes.contains(inode) || owners.contains(inode)) return true;
            if (program.empty()) {
                std::string path = table.readExecutablePath(pid);
                if (auto slash = path.rfind('/'); slash != std::string::npos && slash + 1 < path.size()) {
                    program = path.substr(slash + 1);
                } else if (auto record = table.readProcess(pid)) {
                    program = record->comm;
                }
            }
            if (!program.empty()) owners[inode] = program;
            return true;
        });
    }
    return owners;
}

}  // namespace vantry
