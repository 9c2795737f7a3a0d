#pragma once

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vantry::test {

// Netlink messages built the way the kernel frames them.
class Datagram {
public:
    // One socket message: cookie, inode, uid and a tcp_info of `infoLength`
    // bytes (0: no attribute) with the given counts.
    Datagram& socket(std::uint32_t sequence, std::uint64_t cookie, std::uint32_t inode, std::uint32_t uid,
                     std::size_t infoLength, std::uint64_t received, std::uint64_t sent, std::uint64_t acked,
                     std::uint16_t flags = NLM_F_MULTI) {
        inet_diag_msg message{};
        message.idiag_family = AF_INET6;
        message.id.idiag_cookie[0] = static_cast<std::uint32_t>(cookie);
        message.id.idiag_cookie[1] = static_cast<std::uint32_t>(cookie >> 32);
        message.idiag_inode = inode;
        message.idiag_uid = uid;
        tcp_info info{};
        info.tcpi_bytes_received = received;
        info.tcpi_bytes_sent = sent;
        info.tcpi_bytes_acked = acked;
        return framed(sequence, message, info, infoLength, flags);
    }
    // One socket in a TCP state (kernel numbering) with a whole tcp_info.
    Datagram& connection(std::uint32_t sequence, std::uint8_t state, const tcp_info& info) {
        inet_diag_msg message{};
        message.idiag_family = AF_INET;
        message.idiag_state = state;
        return framed(sequence, message, info, sizeof(info), NLM_F_MULTI);
    }
    Datagram& done(std::uint32_t sequence, std::uint16_t flags = NLM_F_MULTI) {
        return message_(NLMSG_DONE, flags, sequence, std::vector<std::uint8_t>(4));
    }
    Datagram& error(std::uint32_t sequence) { return message_(NLMSG_ERROR, 0, sequence, std::vector<std::uint8_t>(20)); }
    // The kernel's answer to a request it could not serve: -errno and the request's header.
    Datagram& error(std::uint32_t sequence, int code, std::size_t length = sizeof(nlmsgerr)) {
        nlmsgerr answer{};
        answer.error = -code;
        std::vector<std::uint8_t> payload(sizeof(answer));
        std::memcpy(payload.data(), &answer, sizeof(answer));
        payload.resize(length);
        return message_(NLMSG_ERROR, 0, sequence, payload);
    }
    // A header whose length runs past the datagram.
    Datagram& truncatedHeader(std::uint32_t claimed) {
        nlmsghdr header{claimed, SOCK_DIAG_BY_FAMILY, 0, 1, 0};
        append(bytes, &header, sizeof(header));
        return *this;
    }

    std::vector<std::uint8_t> bytes;

private:
    static void append(std::vector<std::uint8_t>& out, const void* data, std::size_t length) {
        const auto* from = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), from, from + length);
    }
    Datagram& framed(std::uint32_t sequence, const inet_diag_msg& message, const tcp_info& info,
                     std::size_t infoLength, std::uint16_t flags) {
        std::vector<std::uint8_t> payload(sizeof(message));
        std::memcpy(payload.data(), &message, sizeof(message));
        if (infoLength > 0) {
            rtattr attribute{static_cast<unsigned short>(sizeof(rtattr) + infoLength), INET_DIAG_INFO};
            append(payload, &attribute, sizeof(attribute));
            append(payload, &info, infoLength);
            payload.resize((payload.size() + 3) & ~std::size_t{3});
        }
        return message_(SOCK_DIAG_BY_FAMILY, flags, sequence, payload);
    }
    Datagram& message_(std::uint16_t type, std::uint16_t flags, std::uint32_t sequence,
                       const std::vector<std::uint8_t>& payload) {
        nlmsghdr header{static_cast<std::uint32_t>(sizeof(nlmsghdr) + payload.size()), type, flags, sequence, 0};
        append(bytes, &header, sizeof(header));
        append(bytes, payload.data(), payload.size());
        return *this;
    }
};

constexpr std::size_t kFullInfo = sizeof(tcp_info);
constexpr std::size_t kBeforeSent = offsetof(tcp_info, tcpi_bytes_sent);  // acked and received fit, sent does not

}  // namespace vantry::test
