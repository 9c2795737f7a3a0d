#include "platform/NetworkInterfaces.h"
#include "base/Text.h"

#include "platform/HostKernel.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <algorithm>

namespace vantry {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        auto end = text.find('\n');
        visit(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

bool parseUnsigned(std::string_view text, std::uint64_t& value, int base = 10) {
    const auto parsed = wholeNumber<std::uint64_t>(text, base);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

std::string attribute(std::string_view root, std::string_view name, std::string_view file) {
    auto text = readKernelFile(underRoot(root, "/sys/class/net/" + std::string(name) + "/" + std::string(file)));
    if (!text) return {};
    while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
    return *text;
}

std::string deviceType(std::string_view root, std::string_view name) {
    auto uevent = attribute(root, name, "uevent");
    std::string type;
    forEachLine(uevent, [&](std::string_view line) {
        if (line.starts_with("DEVTYPE=")) type = std::string(line.substr(8));
    });
    return type;
}

bool isUp(std::string_view root, std::string_view name) {
    auto state = attribute(root, name, "operstate");
    // Some drivers never report a state; their routes decide.
    return state.empty() || state == "up" || state == "unknown";
}

}  // namespace

std::vector<InterfaceCounters> readInterfaceCounters(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/net/dev"));
    return text ? parseInterfaceCounters(*text) : std::vector<InterfaceCounters>{};
}

std::vector<InterfaceCounters> parseInterfaceCounters(std::string_view text) {
    std::vector<InterfaceCounters> counters;
    forEachLine(text, [&](std::string_view line) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        auto name = line.substr(0, colon);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        if (name.empty() || name.find('|') != std::string_view::npos) return;
        auto fields = splitWords(line.substr(colon + 1));
        // Receive: bytes packets errs drop fifo frame compressed multicast;
        // transmit bytes is the ninth.
        if (fields.size() < 9) return;
        InterfaceCounters entry;
        entry.name = std::string(name);
        if (!parseUnsigned(fields[0], entry.inBytes) || !parseUnsigned(fields[8], entry.outBytes)) return;
        counters.push_back(std::move(entry));
    });
    return counters;
}

bool isWirelessInterface(std::string_view root, std::string_view name) {
    auto folder = underRoot(root, "/sys/class/net/" + std::string(name));
    return exists(folder + "/wireless") || exists(folder + "/phy80211") || deviceType(root, name) == "wlan";
}

LinkEvidence readLinkEvidence(std::string_view root) {
    std::vector<std::string> routed;
    if (auto text = readKernelFile(underRoot(root, "/proc/net/route"))) {
        forEachLine(*text, [&](std::string_view line) {
            auto fields = splitWords(line);
            // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
            if (fields.size() < 8 || fields[0] == "Iface") return;
            std::uint64_t destination = 1, flags = 0, mask = 1;
            if (!parseUnsigned(fields[1], destination, 16) || !parseUnsigned(fields[3], flags, 16) ||
                !parseUnsigned(fields[7], mask, 16))
                return;
            if (destination == 0 && mask == 0 && (flags & 0x1)) routed.emplace_back(fields[0]);
        });
    }
    if (auto text = readKernelFile(underRoot(root, "/proc/net/ipv6_route"))) {
        forEachLine(*text, [&](std::string_view line) {
            auto fields = splitWords(line);
            // destination prefix-length source prefix-length next-hop metric refcnt use flags name
            if (fields.size() < 10) return;
            if (fields[0] != "00000000000000000000000000000000" || fields[1] != "00") return;
            std::uint64_t flags = 0;
            if (!parseUnsigned(fields[8], flags, 16) || !(flags & 0x1) || fields[9] == "lo") return;
            // Unreachable routes (reject flag) do not carry traffic.
            if (flags & 0x200) return;
            routed.emplace_back(fields[9]);
        });
    }
    LinkEvidence evidence;
    for (const auto& name : routed) {
        if (!isUp(root, name)) continue;
        evidence.reachable = true;
        auto kind = deviceType(root, name);
        if (isWirelessInterface(root, name)) evidence.wifi = true;
        else if (kind == "wwan") evidence.cellular = true;
        else if (attribute(root, name, "type") == "1") evidence.wired = true;
    }
    return evidence;
}

std::string readRouteTable(std::string_view root) {
    return readKernelFile(underRoot(root, "/proc/net/route")).value_or(std::string());
}

std::string interfaceIPv4Address(std::string_view name) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::string address;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
        if (name != entry->ifa_name) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &inet->sin_addr, text, sizeof text)) {
            address = text;
            break;
        }
    }
    ::freeifaddrs(list);
    return address;
}

}  // namespace vantry
