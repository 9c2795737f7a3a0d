#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_addr.h>
#include <linux/if_link.h>
#include <linux/veth.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vantry::test {

// Changes the links, addresses and default routes of the calling thread's
// network namespace the way `ip` does, over rtnetlink, each act waiting for
// the kernel's answer. Meant for a private namespace (PrivateNetwork.h).
class RouteActs {
public:
    RouteActs() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
    ~RouteActs() {
        if (fd_ >= 0) ::close(fd_);
    }
    RouteActs(const RouteActs&) = delete;
    RouteActs& operator=(const RouteActs&) = delete;

    bool opened() const { return fd_ >= 0; }

    // Each returns 0, or the errno the kernel answered with.
    // A veth pair, both ends down (a dummy link takes a module not every
    // kernel has; veth is built in where namespaces are).
    int addVethPair(const std::string& name, const std::string& peer) {
        Message message(RTM_NEWLINK, NLM_F_CREATE | NLM_F_EXCL);
        message.put(ifinfomsg{});
        message.attribute(IFLA_IFNAME, name.c_str(), name.size() + 1);
        const std::size_t info = message.open(IFLA_LINKINFO);
        message.attribute(IFLA_INFO_KIND, "veth", 5);
        const std::size_t data = message.open(IFLA_INFO_DATA);
        const std::size_t other = message.open(VETH_INFO_PEER);
        message.put(ifinfomsg{});
        message.attribute(IFLA_IFNAME, peer.c_str(), peer.size() + 1);
        message.close(other);
        message.close(data);
        message.close(info);
        return send(message);
    }
    int removeLink(const std::string& name) {
        Message message(RTM_DELLINK, 0);
        ifinfomsg link{};
        link.ifi_index = static_cast<int>(::if_nametoindex(name.c_str()));
        message.put(link);
        return send(message);
    }
    int setUp(const std::string& name, bool up) {
        Message message(RTM_NEWLINK, 0);
        ifinfomsg link{};
        link.ifi_index = static_cast<int>(::if_nametoindex(name.c_str()));
        link.ifi_flags = up ? IFF_UP : 0;
        link.ifi_change = IFF_UP;
        message.put(link);
        return send(message);
    }
    // `address` is IPv4 or IPv6 text; IPv6 addresses skip duplicate detection.
    int address(const std::string& name, const std::string& address, int prefix, bool add) {
        ifaddrmsg header{};
        std::uint8_t bytes[16] = {};
        header.ifa_family = address.find(':') == std::string::npos ? AF_INET : AF_INET6;
        if (::inet_pton(header.ifa_family, address.c_str(), bytes) != 1) return EINVAL;
        header.ifa_prefixlen = static_cast<unsigned char>(prefix);
        header.ifa_flags = header.ifa_family == AF_INET6 ? IFA_F_NODAD : 0;
        header.ifa_index = ::if_nametoindex(name.c_str());
        Message message(add ? RTM_NEWADDR : RTM_DELADDR, add ? NLM_F_CREATE | NLM_F_EXCL : 0);
        message.put(header);
        const std::size_t size = header.ifa_family == AF_INET ? 4 : 16;
        message.attribute(IFA_LOCAL, bytes, size);
        message.attribute(IFA_ADDRESS, bytes, size);
        return send(message);
    }
    // An IPv4 default route out of the link, no gateway.
    int defaultRoute(const std::string& name, bool add) {
        rtmsg route{};
        route.rtm_family = AF_INET;
        route.rtm_table = RT_TABLE_MAIN;
        route.rtm_protocol = RTPROT_BOOT;
        route.rtm_scope = RT_SCOPE_LINK;
        route.rtm_type = RTN_UNICAST;
        Message message(add ? RTM_NEWROUTE : RTM_DELROUTE, add ? NLM_F_CREATE | NLM_F_EXCL : 0);
        message.put(route);
        const std::uint32_t index = ::if_nametoindex(name.c_str());
        message.attribute(RTA_OIF, &index, sizeof index);
        return send(message);
    }

private:
    class Message {
    public:
        Message(std::uint16_t type, std::uint16_t flags) {
            nlmsghdr header{};
            header.nlmsg_type = type;
            header.nlmsg_flags = static_cast<std::uint16_t>(NLM_F_REQUEST | NLM_F_ACK | flags);
            put(header);
        }
        template <class T>
        void put(const T& value) {
            append(&value, sizeof value);
        }
        void attribute(std::uint16_t type, const void* value, std::size_t length) {
            rtattr header{static_cast<unsigned short>(RTA_LENGTH(length)), type};
            append(&header, sizeof header);
            append(value, length);
        }
        std::size_t open(std::uint16_t type) {
            const std::size_t at = bytes.size();
            attribute(type, nullptr, 0);
            return at;
        }
        void close(std::size_t at) {
            const auto length = static_cast<unsigned short>(bytes.size() - at);
            std::memcpy(bytes.data() + at, &length, sizeof length);
        }
        std::vector<std::uint8_t>& framed(std::uint32_t sequence) {
            nlmsghdr header;
            std::memcpy(&header, bytes.data(), sizeof header);
            header.nlmsg_len = static_cast<std::uint32_t>(bytes.size());
            header.nlmsg_seq = sequence;
            std::memcpy(bytes.data(), &header, sizeof header);
            return bytes;
        }

    private:
        void append(const void* value, std::size_t length) {
            const auto* from = static_cast<const std::uint8_t*>(value);
            if (from) bytes.insert(bytes.end(), from, from + length);
            else bytes.resize(bytes.size() + length);
            bytes.resize(NLMSG_ALIGN(bytes.size()));
        }
        std::vector<std::uint8_t> bytes;
    };

    int send(Message& message) {
        if (fd_ < 0) return EBADF;
        const auto& bytes = message.framed(++sequence_);
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        if (::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0)
            return errno;
        std::uint8_t answer[8192];
        for (;;) {
            const ssize_t received = ::recv(fd_, answer, sizeof answer, 0);
            if (received < 0) return errno;
            for (std::size_t offset = 0; offset + sizeof(nlmsghdr) <= static_cast<std::size_t>(received);) {
                nlmsghdr header;
                std::memcpy(&header, answer + offset, sizeof header);
                if (header.nlmsg_len < sizeof header) return EPROTO;
                if (header.nlmsg_type == NLMSG_ERROR && header.nlmsg_seq == sequence_ &&
                    header.nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
                    nlmsgerr error;
                    std::memcpy(&error, answer + offset + NLMSG_HDRLEN, sizeof error);
                    return -error.error;
                }
                offset += NLMSG_ALIGN(header.nlmsg_len);
            }
        }
    }

    int fd_ = -1;
    std::uint32_t sequence_ = 0;
};

// Sets an IPv6 setting of the calling thread's namespace for links made after
// ("default") or for one link: false when it cannot be written.
inline bool setIPv6Setting(const std::string& link, const std::string& setting, const std::string& value) {
    const std::string path = "/proc/sys/net/ipv6/conf/" + link + "/" + setting;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size());
    ::close(fd);
    return written;
}

}  // namespace vantry::test
