#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The byte counters of one network interface (/proc/net/dev).
struct InterfaceCounters {
    std::string name;
    std::uint64_t inBytes = 0;   // received
    std::uint64_t outBytes = 0;  // sent
    friend bool operator==(const InterfaceCounters&, const InterfaceCounters&) = default;
};

// Every interface with a name; an empty list when the file cannot be read.
// A line that does not parse is left out.
std::vector<InterfaceCounters> readInterfaceCounters(std::string_view root = {});
// The same from /proc/net/dev's text already read.
std::vector<InterfaceCounters> parseInterfaceCounters(std::string_view text);

// What the current network path goes over: reachable when an interface that
// is up carries a default route (/proc/net/route, /proc/net/ipv6_route), and
// which kinds of interface carry one: Wi-Fi (a wireless interface), wired
// Ethernet (any other Ethernet-type interface) or cellular (a WWAN device).
struct LinkEvidence {
    bool reachable = false;
    bool wifi = false;
    bool wired = false;
    bool cellular = false;
    friend bool operator==(const LinkEvidence&, const LinkEvidence&) = default;
};
LinkEvidence readLinkEvidence(std::string_view root = {});

// True when /sys/class/net/<name> is a Wi-Fi interface.
bool isWirelessInterface(std::string_view root, std::string_view name);

// The text of <root>/proc/net/route; empty when it cannot be read.
std::string readRouteTable(std::string_view root = {});

// The first IPv4 address of the named interface (getifaddrs), in dotted
// form; empty when it has none or the interfaces cannot be listed.
std::string interfaceIPv4Address(std::string_view name);

}  // namespace vantry
