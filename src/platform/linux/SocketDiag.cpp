#include "platform/SocketDiag.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vantry {

namespace {

// Every TCP state but listening, time-wait and new-syn-recv (kernel numbering).
constexpr std::uint32_t kTimeWait = 6;
constexpr std::uint32_t kListen = 10;
constexpr std::uint32_t kNewSynRecv = 12;
constexpr std::uint32_t kDumpedStates = ~((1u << kTimeWait) | (1u << kListen) | (1u << kNewSynRecv));

constexpr std::size_t kHeader = sizeof(nlmsghdr);
constexpr std::size_t kAttributeHeader = sizeof(rtattr);

constexpr std::size_t align4(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

template <class T>
T readAt(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// The byte counts of a tcp_info of `length` bytes; fields the kernel's
// tcp_info does not reach stay unset.
void readCounts(const std::uint8_t* info, std::size_t length, DiagSocket& socket) {
    constexpr std::size_t received = offsetof(tcp_info, tcpi_bytes_received);
    constexpr std::size_t sent = offsetof(tcp_info, tcpi_bytes_sent);
    constexpr std::size_t acked = offsetof(tcp_info, tcpi_bytes_acked);
    socket.infoLength = length;
    if (length >= received + 8) socket.received = readAt<std::uint64_t>(info + received);
    if (length >= sent + 8) {
        socket.sent = readAt<std::uint64_t>(info + sent);
    } else if (length >= acked + 8) {
        socket.sent = readAt<std::uint64_t>(info + acked);
    }
}

// One socket message's payload (an inet_diag_msg and its attributes).
void readSocket(const std::uint8_t* payload, std::size_t length, DiagDump& dump) {
    if (length < sizeof(inet_diag_msg)) {
        dump.shortLengths.push_back(length + kHeader);
        return;
    }
    const auto message = readAt<inet_diag_msg>(payload);
    DiagSocket socket;
    socket.cookie = static_cast<std::uint64_t>(message.id.idiag_cookie[0]) |
                    (static_cast<std::uint64_t>(message.id.idiag_cookie[1]) << 32);
    socket.inode = message.idiag_inode;
    socket.uid = message.idiag_uid;
    socket.family = message.idiag_family == AF_INET6 ? SocketFamily::inet6 : SocketFamily::inet;
    std::size_t offset = align4(sizeof(inet_diag_msg));
    while (offset + kAttributeHeader <= length) {
        const auto attribute = readAt<rtattr>(payload + offset);
        if (attribute.rta_len < kAttributeHeader || attribute.rta_len > length - offset) {
            dump.shortLengths.push_back(attribute.rta_len);
            break;
        }
        if (attribute.rta_type == INET_DIAG_INFO) {
            readCounts(payload + offset + kAttributeHeader, attribute.rta_len - kAttributeHeader, socket);
        }
        offset += align4(attribute.rta_len);
    }
    dump.sockets.push_back(socket);
}

}  // namespace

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
            readSocket(payload, payloadLength, dump);
        }
    }
    if (interrupted) {
        dump.complete = false;
        return true;
    }
    return false;
}

std::vector<std::uint8_t> diagDumpRequest(SocketFamily family, std::uint32_t sequence) {
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.header.nlmsg_seq = sequence;
    message.request.sdiag_family = family == SocketFamily::inet6 ? AF_INET6 : AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_ext = 1u << (INET_DIAG_INFO - 1);
    message.request.idiag_states = kDumpedStates;
    std::vector<std::uint8_t> bytes(sizeof(message));
    std::memcpy(bytes.data(), &message, sizeof(message));
    return bytes;
}

std::vector<std::uint8_t> diagDumpBothRequest(std::uint32_t sequence) {
    struct {
        nlmsghdr header;
        inet_diag_req request;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = TCPDIAG_GETSOCK;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.header.nlmsg_seq = sequence;
    message.request.idiag_family = AF_INET;  // not read by the dump: it serves both families
    message.request.idiag_ext = 1u << (INET_DIAG_INFO - 1);
    message.request.idiag_states = kDumpedStates;
    std::vector<std::uint8_t> bytes(sizeof(message));
    std::memcpy(bytes.data(), &message, sizeof(message));
    return bytes;
}

DiagDump SocketDumping::dumpBoth(std::chrono::steady_clock::time_point deadline) {
    DiagDump both = dump(SocketFamily::inet, deadline);
    DiagDump six = dump(SocketFamily::inet6, deadline);
    both.sockets.insert(both.sockets.end(), six.sockets.begin(), six.sockets.end());
    both.shortLengths.insert(both.shortLengths.end(), six.shortLengths.begin(), six.shortLengths.end());
    both.complete = both.complete && six.complete;
    both.bufferFilled = both.bufferFilled || six.bufferFilled;
    both.refused = both.refused || six.refused;
    return both;
}

void SocketDiag::configure(int fd) {
    // Failures leave the kernel's sizes, which only risk more receives.
    const int size = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
}

std::unique_ptr<SocketDiag> SocketDiag::open() {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return nullptr;
    configure(fd);
    // The final counts of closing sockets, which a dump two seconds later no
    // longer sees.
    int destroyFd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_SOCK_DIAG);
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

DiagDump SocketDiag::dumpWith(const std::vector<std::uint8_t>& request, std::uint32_t sequence,
                              std::chrono::steady_clock::time_point deadline) {
    DiagDump dump;
    if (unfinished_) {
        // The kernel keeps one dump per socket going until it is read to its
        // end and refuses another meanwhile: a fresh socket starts clean.
        const int fresh = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (fresh < 0) return dump;
        ::close(fd_);
        fd_ = fresh;
        configure(fd_);
        unfinished_ = false;
    }
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd_, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof(kernel)) <
        0) {
        return dump;
    }
    while (std::chrono::steady_clock::now() < deadline) {
        iovec chunk{buffer_.data(), buffer_.size()};
        msghdr message{};
        message.msg_iov = &chunk;
        message.msg_iovlen = 1;
        const ssize_t received = ::recvmsg(fd_, &message, MSG_DONTWAIT);
        if (received > 0) {
            if ((message.msg_flags & MSG_TRUNC) || static_cast<std::size_t>(received) == buffer_.size()) {
                dump.bufferFilled = true;
            }
            if (readDiagMessages(buffer_.data(), static_cast<std::size_t>(received), sequence, dump)) return dump;
            continue;
        }
        if (received == 0 || errno != EAGAIN) break;
        // Nothing yet: wait a little, never past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd_, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 2))) < 1) break;
    }
    unfinished_ = true;
    return dump;
}

}  // namespace vantry
