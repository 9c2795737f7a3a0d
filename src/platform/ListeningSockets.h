#pragma once

#include "platform/ProcessTable.h"
#include "platform/SocketDiag.h"
#include "platform/TcpCounters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// A TCP socket waiting for connections, as the kernel's socket-diagnostics
// interface (NETLINK_SOCK_DIAG) lists it.
struct ListeningSocket {
    std::string address;  // "0.0.0.0", "127.0.0.1", "::", "::1"
    std::uint16_t port = 0;
    std::uint64_t inode = 0;
    bool loopback = false;  // 127.0.0.0/8, ::1 or an IPv4-mapped loopback address

    friend bool operator==(const ListeningSocket&, const ListeningSocket&) = default;
};

// Every listening TCP socket of both families; nothing when the kernel
// refuses the dump.
std::optional<std::vector<ListeningSocket>> readListeningTcpSockets();

// A listening or established TCP socket, with both ends, from the same
// interface.
struct TcpSocketEntry {
    bool ipv6 = false;
    bool listening = false;  // else established
    std::string localAddress;  // as inet_ntop writes it: "0.0.0.0", "::1"
    std::uint16_t localPort = 0;
    std::string remoteAddress;
    std::uint16_t remotePort = 0;
    std::uint64_t inode = 0;
    std::uint32_t uid = 0;
    friend bool operator==(const TcpSocketEntry&, const TcpSocketEntry&) = default;
};

// The listening and established TCP sockets of both families, listeners
// first, read again at every call. A whole dump walks the kernel's
// established table (about a millisecond, however few the sockets); while
// the namespace's TCP counters read as before the last two whole dumps no
// socket has opened since (the second has any connection the kernel counted
// just before the first but put in its table after the walk passed), and a
// reading costs microseconds: the listeners come
// from a dump of the listening table alone, the connections from asking
// after each connecting or established socket of the last reading by its
// addresses and cookie (one that has become established since shows, one
// that has closed goes). Anything unclear, or more than
// SocketDumping::kLookupLimit connections, takes a whole dump. While not
// even a segment has moved since the last two whole readings
// (TcpStandstill), the connections are the last reading's, however many,
// and only the listeners are read. Not thread-safe.
class TcpSocketTable {
public:
    explicit TcpSocketTable(std::unique_ptr<SocketDumping> dumps, const std::string& countersProcRoot = "/proc");
    // Nothing when the kernel refuses the dump or it is cut short.
    std::optional<std::vector<TcpSocketEntry>> read();

private:
    // Keeps the connecting and established ones of `sockets`.
    void keepConnections(std::vector<DiagSocket> sockets);
    // The listeners' entries, then the established connections'.
    std::vector<TcpSocketEntry> entries(const std::vector<DiagSocket>& listeners) const;

    std::unique_ptr<SocketDumping> dumps_;
    TcpCountersReader counters_;
    TcpStandstill standstill_;
    // The counters read before the last whole dump; nothing after a failed one.
    std::optional<TcpCounters> dumpedAt_;
    // The whole dump before it began with the same counters.
    bool steady_ = false;
    // The connecting and established sockets of the last reading.
    std::vector<DiagSocket> connections_;
    // The entries of the established ones among them.
    std::vector<TcpSocketEntry> established_;
};

// The entry of a socket the diagnostics read.
TcpSocketEntry tcpSocketEntry(const DiagSocket& socket);

// This process's table over this machine's sock_diag (one for the process,
// as its reuse rests on its last reading); nothing when the kernel refuses a
// dump. Much cheaper than reading /proc/net/tcp, which walks the kernel's
// tables once per read. Thread-safe.
std::optional<std::vector<TcpSocketEntry>> readTcpSocketEntries();

// Whether an address text is a loopback one.
bool isLoopbackAddress(std::string_view address);

// The program holding each socket inode, by the processes' descriptors: the
// executable's file name, else the kernel's name of the process. Sockets of
// processes this one may not inspect stay out.
std::map<std::uint64_t, std::string> socketOwners(const std::set<std::uint64_t>& inodes,
                                                  const ProcessTable& table = ProcessTable::system());

}  // namespace vantry
