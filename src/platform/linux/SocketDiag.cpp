#include "platform/SocketDiag.h"
#include "platform/linux/NetlinkFraming.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <tuple>

namespace vantry {

namespace {

// Every TCP state but listening, time-wait and new-syn-recv (kernel numbering).
constexpr std::uint32_t kTimeWait = 6;
constexpr std::uint32_t kListen = 10;
constexpr std::uint32_t kNewSynRecv = 12;
constexpr std::uint32_t kDumpedStates = ~((1u << kTimeWait) | (1u << kListen) | (1u << kNewSynRecv));

static_assert(sizeof(inet_diag_sockid) == std::tuple_size_v<DiagSocketId>);

constexpr std::size_t kHeader = sizeof(nlmsghdr);
constexpr std::size_t kAttributeHeader = sizeof(rtattr);

using netlink::align4;
using netlink::readAt;

// TCP states in which the peer's FIN has come in (kernel numbering).
constexpr bool finReceived(std::uint8_t state) {
    return state == 6 /* time-wait */ || state == 8 /* close-wait */ || state == 9 /* last-ack */ ||
           state == 11 /* closing */;
}

// The byte counts of a tcp_info of `length` bytes: what the peer took, each
// byte once however often it went out. tcpi_bytes_sent counts every
// retransmission again; tcpi_bytes_acked counts each byte once, but also the
// SYN of the side that connected and the FIN once taken, which the bytes
// sent for the first time (sent less retransmitted) never hold. So the lesser
// of the two is the data delivered whenever nothing is in flight, and as both
// only grow it never falls. The reading side's count holds the peer's FIN
// once it came. Fields the kernel's tcp_info does not reach stay unset.
void readCounts(const std::uint8_t* info, std::size_t length, DiagSocket& socket) {
    constexpr std::size_t received = offsetof(tcp_info, tcpi_bytes_received);
    constexpr std::size_t sent = offsetof(tcp_info, tcpi_bytes_sent);
    constexpr std::size_t retransmitted = offsetof(tcp_info, tcpi_bytes_retrans);
    constexpr std::size_t acked = offsetof(tcp_info, tcpi_bytes_acked);
    socket.infoLength = length;
    if (length >= received + 8) {
        std::uint64_t count = readAt<std::uint64_t>(info + received);
        if (count > 0 && finReceived(socket.state)) --count;
        socket.received = count;
    }
    if (length < acked + 8) return;
    const auto taken = readAt<std::uint64_t>(info + acked);
    if (length >= retransmitted + 8) {
        const auto out = readAt<std::uint64_t>(info + sent);
        const auto again = readAt<std::uint64_t>(info + retransmitted);
        socket.sent = std::min(taken, out >= again ? out - again : 0);
    } else {
        socket.sent = taken;
    }
}

// One socket message's payload (an inet_diag_msg and its attributes);
// nothing when too short for its message.
std::optional<DiagSocket> readSocket(const std::uint8_t* payload, std::size_t length,
                                     std::vector<std::size_t>& shortLengths) {
    if (length < sizeof(inet_diag_msg)) {
        shortLengths.push_back(length + kHeader);
        return std::nullopt;
    }
    const auto message = readAt<inet_diag_msg>(payload);
    DiagSocket socket;
    socket.state = message.idiag_state;
    std::memcpy(socket.id.data(), &message.id, sizeof(message.id));
    socket.cookie = static_cast<std::uint64_t>(message.id.idiag_cookie[0]) |
                    (static_cast<std::uint64_t>(message.id.idiag_cookie[1]) << 32);
    socket.inode = message.idiag_inode;
    socket.uid = message.idiag_uid;
    socket.family = message.idiag_family == AF_INET6 ? SocketFamily::inet6 : SocketFamily::inet;
    std::size_t offset = align4(sizeof(inet_diag_msg));
    while (offset + kAttributeHeader <= length) {
        const auto attribute = readAt<rtattr>(payload + offset);
        if (attribute.rta_len < kAttributeHeader || attribute.rta_len > length - offset) {
            shortLengths.push_back(attribute.rta_len);
            break;
        }
        if (attribute.rta_type == INET_DIAG_INFO) {
            readCounts(payload + offset + kAttributeHeader, attribute.rta_len - kAttributeHeader, socket);
        }
        offset += align4(attribute.rta_len);
    }
    return socket;
}

// One request message, framed, appended to `bytes`.
template <typename Body>
void appendRequest(std::vector<std::uint8_t>& bytes, std::uint16_t type, std::uint16_t flags, std::uint32_t sequence,
                   const Body& body) {
    struct {
        nlmsghdr header;
        Body body;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = type;
    message.header.nlmsg_flags = flags;
    message.header.nlmsg_seq = sequence;
    message.body = body;
    const auto* from = reinterpret_cast<const std::uint8_t*>(&message);
    bytes.insert(bytes.end(), from, from + sizeof(message));
}

// The v2 request of one family's TCP sockets.
inet_diag_req_v2 familyBody(SocketFamily family, std::uint32_t states, std::uint8_t extensions) {
    inet_diag_req_v2 body{};
    body.sdiag_family = family == SocketFamily::inet6 ? AF_INET6 : AF_INET;
    body.sdiag_protocol = IPPROTO_TCP;
    body.idiag_ext = extensions;
    body.idiag_states = states;
    return body;
}

// The older request, which serves both families from one walk.
std::vector<std::uint8_t> bothRequest(std::uint32_t states, std::uint8_t extensions, std::uint32_t sequence) {
    inet_diag_req body{};
    body.idiag_family = AF_INET;  // not read by the dump: it serves both families
    body.idiag_ext = extensions;
    body.idiag_states = states;
    std::vector<std::uint8_t> bytes;
    appendRequest(bytes, TCPDIAG_GETSOCK, NLM_F_REQUEST | NLM_F_DUMP, sequence, body);
    return bytes;
}

std::vector<std::uint8_t> familyRequest(SocketFamily family, std::uint32_t states, std::uint8_t extensions,
                                        std::uint32_t sequence) {
    std::vector<std::uint8_t> bytes;
    appendRequest(bytes, SOCK_DIAG_BY_FAMILY, NLM_F_REQUEST | NLM_F_DUMP, sequence, familyBody(family, states, extensions));
    return bytes;
}

constexpr std::uint8_t kInfo = 1u << (INET_DIAG_INFO - 1);

// Adds a second dump's findings to the first's.
void merge(DiagDump& into, const DiagDump& more) {
    into.sockets.insert(into.sockets.end(), more.sockets.begin(), more.sockets.end());
    into.shortLengths.insert(into.shortLengths.end(), more.shortLengths.begin(), more.shortLengths.end());
    into.complete = into.complete && more.complete;
    into.bufferFilled = into.bufferFilled || more.bufferFilled;
    into.refused = into.refused || more.refused;
}

}  // namespace

bool isDumpedState(std::uint8_t state) { return state < 32 && (kDumpedStates & (1u << state)) != 0; }

std::vector<std::uint8_t> diagLookupRequests(const std::vector<DiagSocket>& sockets, std::uint32_t firstSequence) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        inet_diag_req_v2 body = familyBody(sockets[i].family, ~0u, kInfo);
        std::memcpy(&body.id, sockets[i].id.data(), sizeof(body.id));
        // No dump: that one socket.
        appendRequest(bytes, SOCK_DIAG_BY_FAMILY, NLM_F_REQUEST, firstSequence + static_cast<std::uint32_t>(i), body);
    }
    return bytes;
}

void readDiagLookupReplies(const std::uint8_t* bytes, std::size_t length, std::uint32_t firstSequence,
                           std::vector<DiagLookupReply>& replies, std::vector<std::size_t>& shortLengths) {
    std::size_t offset = 0;
    while (offset + kHeader <= length) {
        const auto header = readAt<nlmsghdr>(bytes + offset);
        if (header.nlmsg_len < kHeader || header.nlmsg_len > length - offset) {
            shortLengths.push_back(header.nlmsg_len);
            return;
        }
        const std::uint8_t* payload = bytes + offset + kHeader;
        const std::size_t payloadLength = header.nlmsg_len - kHeader;
        offset += align4(header.nlmsg_len);
        const std::uint32_t index = header.nlmsg_seq - firstSequence;  // unsigned: earlier ones wrap past the end
        if (index >= replies.size()) continue;
        DiagLookupReply& reply = replies[index];
        if (header.nlmsg_type == NLMSG_ERROR) {
            if (payloadLength < sizeof(nlmsgerr)) {
                shortLengths.push_back(header.nlmsg_len);
                reply.kind = DiagLookupReply::Kind::refused;
                continue;
            }
            const int error = -readAt<nlmsgerr>(payload).error;
            reply.kind = error == ENOENT || error == ESTALE ? DiagLookupReply::Kind::gone
                                                            : DiagLookupReply::Kind::refused;
        } else if (header.nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            auto socket = readSocket(payload, payloadLength, shortLengths);
            if (socket) {
                reply.kind = DiagLookupReply::Kind::found;
                reply.socket = std::move(*socket);
            } else {
                reply.kind = DiagLookupReply::Kind::refused;
            }
        }
    }
}

bool readDiagMessages(const std::uint8_t* bytes, std::size_t length, std::optional<std::uint32_t> sequence,
                      DiagDump& dump) {
    std::size_t offset = 0;
    bool interrupted = false;
    while (offset + kHeader <= length) {
        const auto header = readAt<nlmsghdr>(bytes + offset);
        if (header.nlmsg_len < kHeader || header.nlmsg_len > length - offset) {
            // The rest of this datagram cannot be framed.
            dump.shortLengths.push_back(header.nlmsg_len);
            return false;
        }
        const std::uint8_t* payload = bytes + offset + kHeader;
        const std::size_t payloadLength = header.nlmsg_len - kHeader;
        offset += align4(header.nlmsg_len);
        if (sequence && header.nlmsg_seq != *sequence) continue;
        if (header.nlmsg_flags & NLM_F_DUMP_INTR) interrupted = true;
        if (header.nlmsg_type == NLMSG_DONE) {
            dump.complete = !interrupted;
            return true;
        }
        if (header.nlmsg_type == NLMSG_ERROR) {
            dump.complete = false;
            dump.refused = true;
            return true;
        }
        // Replies carry the request's type: the older request's is TCPDIAG_GETSOCK.
        if (header.nlmsg_type == SOCK_DIAG_BY_FAMILY || header.nlmsg_type == TCPDIAG_GETSOCK) {
            if (auto socket = readSocket(payload, payloadLength, dump.shortLengths))
                dump.sockets.push_back(std::move(*socket));
        }
    }
    if (interrupted) {
        dump.complete = false;
        return true;
    }
    return false;
}

std::vector<std::uint8_t> diagDumpRequest(SocketFamily family, std::uint32_t sequence) {
    return familyRequest(family, kDumpedStates, kInfo, sequence);
}

std::vector<std::uint8_t> diagDumpBothRequest(std::uint32_t sequence) {
    return bothRequest(kDumpedStates, kInfo, sequence);
}

std::vector<std::uint8_t> diagDumpStatesRequest(std::uint32_t states, std::uint32_t sequence) {
    return bothRequest(states, 0, sequence);
}

DiagDump SocketDumping::dumpBoth(std::chrono::steady_clock::time_point deadline) {
    DiagDump both = dump(SocketFamily::inet, deadline);
    merge(both, dump(SocketFamily::inet6, deadline));
    return both;
}

DiagDump SocketDumping::dumpStates(std::uint32_t, std::chrono::steady_clock::time_point) {
    return DiagDump{.refused = true};
}

DiagLookup SocketDumping::lookUp(const std::vector<DiagSocket>&, std::chrono::steady_clock::time_point) { return {}; }

void SocketDiag::configure(int fd) {
    // Failures leave the kernel's sizes, which only risk more receives.
    const int size = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
}

std::unique_ptr<SocketDiag> SocketDiag::open(bool destroyNotices) {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return nullptr;
    configure(fd);
    // The final counts of closing sockets, which a dump two seconds later no
    // longer sees.
    int destroyFd = destroyNotices ? ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_SOCK_DIAG) : -1;
    if (destroyFd >= 0) {
        configure(destroyFd);
        // Only a bound socket receives the groups it joins.
        sockaddr_nl groups{};
        groups.nl_family = AF_NETLINK;
        groups.nl_groups = (1u << (SKNLGRP_INET_TCP_DESTROY - 1)) | (1u << (SKNLGRP_INET6_TCP_DESTROY - 1));
        if (::bind(destroyFd, reinterpret_cast<const sockaddr*>(&groups), sizeof(groups)) != 0) {
            ::close(destroyFd);
            destroyFd = -1;
        }
    }
    return std::unique_ptr<SocketDiag>(new SocketDiag(fd, destroyFd));
}

SocketDiag::~SocketDiag() {
    ::close(fd_);
    if (destroyFd_ >= 0) ::close(destroyFd_);
}

DiagDump SocketDiag::destroyed() {
    DiagDump notices;
    if (destroyFd_ < 0) return notices;
    for (;;) {
        iovec chunk{buffer_.data(), buffer_.size()};
        msghdr message{};
        message.msg_iov = &chunk;
        message.msg_iovlen = 1;
        const ssize_t received = ::recvmsg(destroyFd_, &message, MSG_DONTWAIT);
        if (received <= 0) {
            // Notices dropped while nobody read (ENOBUFS) are lost; the dumps
            // still see every socket that lives on.
            if (received < 0 && errno == ENOBUFS) continue;
            break;
        }
        if (message.msg_flags & MSG_TRUNC) notices.bufferFilled = true;
        readDiagMessages(buffer_.data(), static_cast<std::size_t>(received), std::nullopt, notices);
    }
    notices.complete = true;
    return notices;
}

DiagDump SocketDiag::dump(SocketFamily family, std::chrono::steady_clock::time_point deadline) {
    const std::uint32_t sequence = ++sequence_;
    return dumpWith(diagDumpRequest(family, sequence), sequence, deadline);
}

DiagDump SocketDiag::dumpBoth(std::chrono::steady_clock::time_point deadline) {
    if (!bothRefused_) {
        const std::uint32_t sequence = ++sequence_;
        DiagDump both = dumpWith(diagDumpBothRequest(sequence), sequence, deadline);
        if (!both.refused) return both;
        bothRefused_ = true;
    }
    return SocketDumping::dumpBoth(deadline);
}

DiagDump SocketDiag::dumpStates(std::uint32_t states, std::chrono::steady_clock::time_point deadline) {
    if (!bothRefused_) {
        const std::uint32_t sequence = ++sequence_;
        DiagDump both = dumpWith(diagDumpStatesRequest(states, sequence), sequence, deadline);
        if (!both.refused) return both;
        bothRefused_ = true;
    }
    std::uint32_t sequence = ++sequence_;
    DiagDump both = dumpWith(familyRequest(SocketFamily::inet, states, 0, sequence), sequence, deadline);
    sequence = ++sequence_;
    merge(both, dumpWith(familyRequest(SocketFamily::inet6, states, 0, sequence), sequence, deadline));
    return both;
}

DiagLookup SocketDiag::lookUp(const std::vector<DiagSocket>& known, std::chrono::steady_clock::time_point deadline) {
    DiagLookup lookup;
    if (known.size() > kLookupLimit) return lookup;
    for (std::size_t start = 0; start < known.size(); start += kLookupBatch) {
        const std::vector<DiagSocket> batch(known.begin() + static_cast<std::ptrdiff_t>(start),
                                            known.begin() + static_cast<std::ptrdiff_t>(std::min(known.size(), start + kLookupBatch)));
        const std::uint32_t first = sequence_ + 1;
        sequence_ += static_cast<std::uint32_t>(batch.size());
        if (!send(diagLookupRequests(batch, first))) return lookup;
        std::vector<DiagLookupReply> replies(batch.size());
        const auto answered = [&] {
            return std::none_of(replies.begin(), replies.end(),
                                [](const DiagLookupReply& reply) { return reply.kind == DiagLookupReply::Kind::pending; });
        };
        while (!answered()) {
            const std::size_t received = receive(deadline, lookup.bufferFilled);
            if (received == 0) {
                unfinished_ = true;
                return lookup;
            }
            readDiagLookupReplies(buffer_.data(), received, first, replies, lookup.shortLengths);
        }
        for (DiagLookupReply& reply : replies) {
            if (reply.kind == DiagLookupReply::Kind::refused) return lookup;
            if (reply.kind == DiagLookupReply::Kind::found && isDumpedState(reply.socket.state))
                lookup.sockets.push_back(std::move(reply.socket));
        }
    }
    lookup.complete = true;
    return lookup;
}

bool SocketDiag::send(const std::vector<std::uint8_t>& request) {
    if (unfinished_) {
        // The kernel keeps one dump per socket going until it is read to its
        // end and refuses another meanwhile: a fresh socket starts clean.
        const int fresh = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (fresh < 0) return false;
        ::close(fd_);
        fd_ = fresh;
        configure(fd_);
        unfinished_ = false;
    }
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    return ::sendto(fd_, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&kernel),
                    sizeof(kernel)) >= 0;
}

std::size_t SocketDiag::receive(std::chrono::steady_clock::time_point deadline, bool& filled) {
    while (std::chrono::steady_clock::now() < deadline) {
        iovec chunk{buffer_.data(), buffer_.size()};
        msghdr message{};
        message.msg_iov = &chunk;
        message.msg_iovlen = 1;
        const ssize_t received = ::recvmsg(fd_, &message, MSG_DONTWAIT);
        if (received > 0) {
            if ((message.msg_flags & MSG_TRUNC) || static_cast<std::size_t>(received) == buffer_.size()) filled = true;
            return static_cast<std::size_t>(received);
        }
        // An overrun (ENOBUFS) lost replies: the reading is cut short.
        if (received == 0 || errno != EAGAIN) return 0;
        // Nothing yet: wait a little, never past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd_, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 2))) < 1) return 0;
    }
    return 0;
}

DiagDump SocketDiag::dumpWith(const std::vector<std::uint8_t>& request, std::uint32_t sequence,
                              std::chrono::steady_clock::time_point deadline) {
    DiagDump dump;
    if (!send(request)) return dump;
    while (const std::size_t received = receive(deadline, dump.bufferFilled)) {
        if (readDiagMessages(buffer_.data(), received, sequence, dump)) return dump;
    }
    unfinished_ = true;
    return dump;
}

std::vector<MachineAddress> machineAddresses() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::vector<MachineAddress> addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        MachineAddress address;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            std::memcpy(address.bytes.data(), &inet->sin_addr, 4);
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* inet6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            address.family = SocketFamily::inet6;
            std::memcpy(address.bytes.data(), &inet6->sin6_addr, 16);
        } else {
            continue;
        }
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
    }
    ::freeifaddrs(list);
    return addresses;
}

bool staysOnMachine(const DiagSocket& socket, const std::vector<MachineAddress>& own) {
    inet_diag_sockid id;
    std::memcpy(&id, socket.id.data(), sizeof id);
    MachineAddress far;
    far.family = socket.family;
    std::memcpy(far.bytes.data(), id.idiag_dst, 16);
    if (far.family == SocketFamily::inet6) {
        static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        static constexpr std::uint8_t kLoopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        if (std::memcmp(far.bytes.data(), kLoopback6, 16) == 0) return true;
        if (std::memcmp(far.bytes.data(), kMapped, 12) == 0) {
            // An IPv4 peer on a dual-stack socket: judged as IPv4.
            MachineAddress four;
            std::memcpy(four.bytes.data(), far.bytes.data() + 12, 4);
            far = four;
        }
    }
    if (far.family == SocketFamily::inet) {
        std::fill(far.bytes.begin() + 4, far.bytes.end(), 0);
        if (far.bytes[0] == 127) return true;
    }
    return std::find(own.begin(), own.end(), far) != own.end();
}

}  // namespace vantry
