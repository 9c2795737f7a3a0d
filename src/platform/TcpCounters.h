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
// `currentlyEstablished`. Readings with the same opens mean no socket was
// opened between them (sameOpens). Every segment received or sent, a reset
// too, counts in `segments` (InSegs + OutSegs); a socket's byte counts move
// only with a segment, and a connection becomes established or closes only
// with one. So equal readings with the segments known mean that nothing
// moved at all (nothingMoved).
struct TcpCounters {
    std::uint64_t activeOpens = 0;
    std::uint64_t passiveOpens = 0;
    std::uint64_t currentlyEstablished = 0;
    // Nothing when the line has no InSegs or OutSegs.
    std::optional<std::uint64_t> segments;
    friend bool operator==(const TcpCounters&, const TcpCounters&) = default;
};

// Both read and with the same opens and established count, whatever the segments.
bool sameOpens(const std::optional<TcpCounters>& now, const std::optional<TcpCounters>& before);
// Both read, equal, and with their segments known.
bool nothingMoved(const std::optional<TcpCounters>& now, const std::optional<TcpCounters>& before);

// Whether the namespace has stood still since the readings of its sockets
// before: the last two whole readings began with the same counters, segments
// known, and the counters read so still. (Two: the kernel counts a segment
// a moment before it acts on it, so one reading may have come in between;
// the next saw what it did.) A reader may then take its last reading again
// rather than ask the kernel.
class TcpStandstill {
public:
    // Whether nothing moved since the last two whole readings.
    bool holds(const std::optional<TcpCounters>& now) const { return readings_ >= 2 && nothingMoved(now, at_); }
    // A whole reading that began with `now`.
    void readWhole(const std::optional<TcpCounters>& now);
    // A reading cut short or failed.
    void readCut();

private:
    std::optional<TcpCounters> at_;
    int readings_ = 0;  // whole readings in a row since `at_`
};

// The counters from the text of /proc/net/snmp: the "Tcp:" line of names and
// the "Tcp:" line of values after it; nothing when one of the opens or the
// established count is missing or a value does not read.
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
