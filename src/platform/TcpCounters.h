#pragma once

#include "platform/HostKernel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The TCP counters of this network namespace (the "Tcp:" lines of
// /proc/net/snmp, shared by IPv4 and IPv6): a reading costs microseconds
// where a walk of the socket tables costs a millisecond. A new socket that
// can carry bytes raises `activeOpens` (connect) or `passiveOpens` (an
// accepted connection); every move into or out of ESTABLISHED changes
// `currentlyEstablished`. Equal readings mean no socket was opened between
// them.
struct TcpCounters {
    std::uint64_t activeOpens = 0;
    std::uint64_t passiveOpens = 0;
    std::uint64_t currentlyEstablished = 0;
    friend bool operator==(const TcpCounters&, const TcpCounters&) = default;
};

// The counters from the text of /proc/net/snmp: the "Tcp:" line of names and
// the "Tcp:" line of values after it; nothing when a name is missing or its
// value does not read.
std::optional<TcpCounters> parseTcpCounters(std::string_view snmp);

// <procRoot>/net/snmp kept open and read again at every call. Not
// thread-safe.
class TcpCountersReader {
public:
    explicit TcpCountersReader(const std::string& procRoot = "/proc");
    // Nothing when the file cannot be read or parsed.
    std::optional<TcpCounters> read();

private:
    KernelFileReader file_;
};

}  // namespace vantry
