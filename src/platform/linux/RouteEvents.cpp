#include "platform/RouteEvents.h"
#include "platform/linux/NetlinkFraming.h"

#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace vantry {

namespace {

constexpr std::size_t kRouteMessageHeader = sizeof(nlmsghdr);
constexpr std::size_t kRouteAttributeHeader = sizeof(rtattr);
// Larger than any one notice the kernel sends for a link, address or route.
constexpr std::size_t kDatagramRoom = 64 * 1024;

// The attributes after a message's fixed header, each handed to `visit` as
// (type, payload, payload length); stops at one whose length does not fit.
template <class Visit>
void forEachAttribute(const std::uint8_t* bytes, std::size_t length, Visit visit) {
    std::size_t offset = 0;
    while (offset + kRouteAttributeHeader <= length) {
        const auto header = netlink::readAt<rtattr>(bytes + offset);
        if (header.rta_len < kRouteAttributeHeader || header.rta_len > length - offset) return;
        visit(header.rta_type, bytes + offset + kRouteAttributeHeader, header.rta_len - kRouteAttributeHeader);
        offset += netlink::align4(header.rta_len);
    }
}

std::string routeNameOf(const std::uint8_t* bytes, std::size_t length) {
    std::string_view text(reinterpret_cast<const char*>(bytes), length);
    return std::string(text.substr(0, text.find('\0')));
}

std::string routeAddressText(int family, const std::uint8_t* bytes, std::size_t length) {
    char text[INET6_ADDRSTRLEN] = {};
    if (family == AF_INET && length >= 4) return ::inet_ntop(AF_INET, bytes, text, sizeof text) ? text : "";
    if (family == AF_INET6 && length >= 16) return ::inet_ntop(AF_INET6, bytes, text, sizeof text) ? text : "";
    return {};
}

std::optional<RouteEvent> linkEvent(std::uint16_t type, const std::uint8_t* payload, std::size_t length) {
    if (length < sizeof(ifinfomsg)) return std::nullopt;
    const auto info = netlink::readAt<ifinfomsg>(payload);
    RouteEvent event;
    event.kind = type == RTM_DELLINK ? RouteEvent::Kind::linkRemoved : RouteEvent::Kind::linkChanged;
    event.index = info.ifi_index;
    event.up = (info.ifi_flags & IFF_UP) != 0;
    bool wireless = false;
    const std::size_t fixed = netlink::align4(sizeof(ifinfomsg));
    if (length > fixed) {
        forEachAttribute(payload + fixed, length - fixed, [&](std::uint16_t kind, const std::uint8_t* value, std::size_t size) {
            if (kind == IFLA_IFNAME) event.interface = routeNameOf(value, size);
            else if (kind == IFLA_WIRELESS) wireless = true;
        });
    }
    // A wireless-extensions event (a scan done, say) rides on a link notice
    // but changes nothing of the link; joining or leaving a network moves
    // the carrier, which comes as a notice of its own.
    if (wireless) return std::nullopt;
    return event;
}

std::optional<RouteEvent> addressEvent(std::uint16_t type, const std::uint8_t* payload, std::size_t length) {
    if (length < sizeof(ifaddrmsg)) return std::nullopt;
    const auto info = netlink::readAt<ifaddrmsg>(payload);
    RouteEvent event;
    event.kind = type == RTM_DELADDR ? RouteEvent::Kind::addressRemoved : RouteEvent::Kind::addressAdded;
    event.index = static_cast<int>(info.ifa_index);
    event.prefixLength = info.ifa_prefixlen;
    std::string local, peer;
    const std::size_t fixed = netlink::align4(sizeof(ifaddrmsg));
    if (length > fixed) {
        forEachAttribute(payload + fixed, length - fixed, [&](std::uint16_t kind, const std::uint8_t* value, std::size_t size) {
            if (kind == IFA_LOCAL) local = routeAddressText(info.ifa_family, value, size);
            else if (kind == IFA_ADDRESS) peer = routeAddressText(info.ifa_family, value, size);
            else if (kind == IFA_LABEL) event.interface = routeNameOf(value, size);
        });
    }
    // IPv4 names its own address IFA_LOCAL (IFA_ADDRESS is the peer's on a
    // point-to-point link); IPv6 has only IFA_ADDRESS.
    event.address = local.empty() ? peer : local;
    return event;
}

std::optional<RouteEvent> routeEvent(std::uint16_t type, const std::uint8_t* payload, std::size_t length) {
    if (length < sizeof(rtmsg)) return std::nullopt;
    const auto info = netlink::readAt<rtmsg>(payload);
    if (info.rtm_dst_len != 0 || info.rtm_type != RTN_UNICAST) return std::nullopt;
    RouteEvent event;
    event.kind = type == RTM_DELROUTE ? RouteEvent::Kind::defaultRouteRemoved : RouteEvent::Kind::defaultRouteAdded;
    std::uint32_t table = info.rtm_table;
    const std::size_t fixed = netlink::align4(sizeof(rtmsg));
    if (length > fixed) {
        forEachAttribute(payload + fixed, length - fixed, [&](std::uint16_t kind, const std::uint8_t* value, std::size_t size) {
            if (kind == RTA_OIF && size >= 4) event.index = static_cast<int>(netlink::readAt<std::uint32_t>(value));
            else if (kind == RTA_TABLE && size >= 4) table = netlink::readAt<std::uint32_t>(value);
        });
    }
    // The kernel's tables of local and broadcast routes are not the path.
    if (table != RT_TABLE_MAIN) return std::nullopt;
    return event;
}

}  // namespace

void readRouteEvents(const std::uint8_t* bytes, std::size_t length, std::vector<RouteEvent>& into) {
    std::size_t offset = 0;
    while (offset + kRouteMessageHeader <= length) {
        const auto header = netlink::readAt<nlmsghdr>(bytes + offset);
        if (header.nlmsg_len < kRouteMessageHeader || header.nlmsg_len > length - offset) return;
        const std::uint8_t* payload = bytes + offset + kRouteMessageHeader;
        const std::size_t payloadLength = header.nlmsg_len - kRouteMessageHeader;
        offset += netlink::align4(header.nlmsg_len);
        std::optional<RouteEvent> event;
        switch (header.nlmsg_type) {
            case RTM_NEWLINK:
            case RTM_DELLINK: event = linkEvent(header.nlmsg_type, payload, payloadLength); break;
            case RTM_NEWADDR:
            case RTM_DELADDR: event = addressEvent(header.nlmsg_type, payload, payloadLength); break;
            case RTM_NEWROUTE:
            case RTM_DELROUTE: event = routeEvent(header.nlmsg_type, payload, payloadLength); break;
            default: break;
        }
        if (event) into.push_back(std::move(*event));
    }
}

std::unique_ptr<RouteEventWatch> RouteEventWatch::open(int* error) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) {
        if (error) *error = errno;
        return nullptr;
    }
    sockaddr_nl groups{};
    groups.nl_family = AF_NETLINK;
    groups.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&groups), sizeof(groups)) != 0) {
        if (error) *error = errno;
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<RouteEventWatch>(new RouteEventWatch(fd));
}

RouteEventWatch::RouteEventWatch(int fd) : fd_(fd), buffer_(kDatagramRoom) {}

RouteEventWatch::~RouteEventWatch() { ::close(fd_); }

RouteEventBatch RouteEventWatch::consume() {
    RouteEventBatch batch;
    for (;;) {
        sockaddr_nl sender{};
        iovec chunk{buffer_.data(), buffer_.size()};
        msghdr message{};
        message.msg_name = &sender;
        message.msg_namelen = sizeof(sender);
        message.msg_iov = &chunk;
        message.msg_iovlen = 1;
        const ssize_t received = ::recvmsg(fd_, &message, MSG_DONTWAIT);
        if (received < 0) {
            if (errno == EINTR) continue;
            // The queue overran while nobody read: some notices are gone, and
            // the socket goes on with the ones after.
            if (errno == ENOBUFS) {
                batch.overflowed = true;
                continue;
            }
            break;  // EAGAIN: nothing more waits
        }
        if (received == 0) break;
        if (message.msg_flags & MSG_TRUNC) batch.overflowed = true;
        // Only the kernel speaks for its tables.
        if (sender.nl_pid != 0) continue;
        readRouteEvents(buffer_.data(), static_cast<std::size_t>(received), batch.events);
    }
    return batch;
}

}  // namespace vantry
