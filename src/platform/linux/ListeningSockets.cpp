#include "platform/ListeningSockets.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace vantry {

namespace {

constexpr int kListenState = 10;  // TCP_LISTEN

class NetlinkSocket {
public:
    NetlinkSocket() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {}
    ~NetlinkSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::string addressText(int family, const __be32* words) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(family, words, text, sizeof(text))) return {};
    return text;
}

constexpr int kEstablishedState = 1;  // TCP_ESTABLISHED

// One dump of the sockets in `states` (a mask of 1 << state), each handed to
// `take`; false when the kernel refused it. AF_UNSPEC asks with the older
// inet_diag request, which the kernel answers for both families from one
// walk of its tables; the per-family request walks them once per family,
// and each walk costs milliseconds on a machine with large tables.
template <typename Take>
bool dumpFamily(int family, std::uint32_t states, Take take) {
    NetlinkSocket netlink;
    if (netlink.fd() < 0) return false;
    struct Request {
        nlmsghdr header;
        inet_diag_req_v2 body;
    } request{};
    struct BothRequest {
        nlmsghdr header;
        inet_diag_req body;
    } both{};
    const void* message = &request;
    std::size_t length = sizeof(request);
    if (family == AF_UNSPEC) {
        both.header.nlmsg_len = sizeof(both);
        both.header.nlmsg_type = TCPDIAG_GETSOCK;
        both.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        both.header.nlmsg_seq = 1;
        both.body.idiag_family = AF_INET;  // not read by the dump: it serves both families
        both.body.idiag_states = states;
        message = &both;
        length = sizeof(both);
    } else {
        request.header.nlmsg_len = sizeof(request);
        request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        request.header.nlmsg_seq = 1;
        request.body.sdiag_family = static_cast<__u8>(family);
        request.body.sdiag_protocol = IPPROTO_TCP;
        request.body.idiag_states = states;
    }
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(netlink.fd(), message, length, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel)) < 0)
        return false;

    alignas(nlmsghdr) char buffer[32768];
    while (true) {
        ssize_t length = ::recv(netlink.fd(), buffer, sizeof(buffer), 0);
        if (length <= 0) return false;
        for (auto* message = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(message, static_cast<unsigned>(length));
             message = NLMSG_NEXT(message, length)) {
            if (message->nlmsg_type == NLMSG_DONE) return true;
            if (message->nlmsg_type == NLMSG_ERROR) return false;
            if (message->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) continue;
            const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(message));
            if (((1u << socket->idiag_state) & states) == 0) continue;
            if (socket->idiag_family != AF_INET && socket->idiag_family != AF_INET6) continue;
            take(*socket);
        }
    }
}

bool dumpListening(int family, std::vector<ListeningSocket>& found) {
    return dumpFamily(family, 1u << kListenState, [&](const inet_diag_msg& socket) {
        ListeningSocket listening;
        listening.address = addressText(socket.idiag_family, socket.id.idiag_src);
        listening.port = ntohs(socket.id.idiag_sport);
        listening.inode = socket.idiag_inode;
        listening.loopback = isLoopbackAddress(listening.address);
        found.push_back(std::move(listening));
    });
}

// A dump answers the listeners first, then the connections.
bool dumpEntries(int family, std::vector<TcpSocketEntry>& found) {
    return dumpFamily(family, (1u << kListenState) | (1u << kEstablishedState), [&](const inet_diag_msg& socket) {
        TcpSocketEntry entry;
        entry.ipv6 = socket.idiag_family == AF_INET6;
        entry.listening = socket.idiag_state == kListenState;
        entry.localAddress = addressText(socket.idiag_family, socket.id.idiag_src);
        entry.localPort = ntohs(socket.id.idiag_sport);
        entry.remoteAddress = addressText(socket.idiag_family, socket.id.idiag_dst);
        entry.remotePort = ntohs(socket.id.idiag_dport);
        entry.inode = socket.idiag_inode;
        entry.uid = socket.idiag_uid;
        found.push_back(std::move(entry));
    });
}

}  // namespace

bool isLoopbackAddress(std::string_view address) {
    if (address == "::1") return true;
    if (address.starts_with("::ffff:")) address.remove_prefix(7);
    return address.starts_with("127.");
}

std::optional<std::vector<ListeningSocket>> readListeningTcpSockets() {
    std::vector<ListeningSocket> found;
    if (!dumpListening(AF_INET, found)) return std::nullopt;
    if (!dumpListening(AF_INET6, found)) return std::nullopt;
    return found;
}

std::optional<std::vector<TcpSocketEntry>> readTcpSocketEntries() {
    std::vector<TcpSocketEntry> found;
    if (dumpEntries(AF_UNSPEC, found)) return found;
    // A kernel without the older request: one dump per family.
    found.clear();
    for (int family : {AF_INET, AF_INET6}) {
        if (!dumpEntries(family, found)) return std::nullopt;
    }
    return found;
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
