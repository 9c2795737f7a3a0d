#pragma once

#include "platform/Log.h"
#include "platform/ProcessControl.h"
#include "platform/SocketDiag.h"
#include "platform/SocketOwners.h"
#include "platform/TcpCounters.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include <unistd.h>

namespace vantry {

// Cumulative bytes received (rx) and sent (tx); additions wrap.
struct ByteCounts {
    std::uint64_t rx = 0;
    std::uint64_t tx = 0;
    // Of rx and tx, the bytes of connections within this computer.
    std::uint64_t localRx = 0;
    std::uint64_t localTx = 0;
    friend bool operator==(const ByteCounts&, const ByteCounts&) = default;
};

// How many of the user's sockets the source tried to tie to a process, and
// for how many it found one.
struct NstatLayoutConfidence {
    int sampleFloor = 16;
    int described = 0;
    int understood = 0;
};

// The kernel's per-socket TCP byte counts, summed per process of the user.
// Each snapshot reads the TCP sockets of both families (sock_diag) and keeps,
// per socket (its cookie), the latest counts, the generation that saw them and
// its owner: the (pid, start time) that holds the socket's inode in
// /proc/<pid>/fd (the lowest pid when several do). Only the user's own
// sockets count; other users' and UDP traffic counts nowhere.
//
// A dump walks the kernel's whole established table. When the namespace's
// TCP counters (TcpCounters) read as before the last two complete dumps, no
// socket has opened since, and the known sockets (up to
// SocketDumping::kLookupLimit) are asked after one by one instead; such a
// reading, answered whole, counts as a complete dump. (Two dumps: the
// kernel counts an accepted connection a moment before it puts it in the
// table, so one dump may have walked past it; the next has it.) While not
// even a segment has moved since the last two whole readings
// (TcpStandstill), however many sockets are known, the last reading stands
// and the kernel is not asked; when every socket has its owner and every
// owner still runs, so do the last totals. Anything unclear falls back to a
// dump.
//
// A socket the kernel announces destroyed, or missing from a complete dump
// of both families, has closed: its final (else its last) counts move to
// `retired` under its owner (a notice arriving a few readings after the
// socket went missing still adds what its last counts lacked), until that very process (pid and start time)
// has ended, so a process's total never drops while it runs. A
// dump cut short updates the sockets it saw; one not seen for two snapshots
// is dropped without retiring. A socket whose owner has ended is tied again.
// Owners are looked for at most for 256 new sockets per snapshot (512 in
// the first), three times each: first among the processes new since the
// last look and those holding or having held the user's sockets, then in
// every process (SocketOwnerSearch). When 16 sockets have concluded and none
// found an owner (hidden /proc, a kernel without byte counts) the source
// retires: snapshots are empty from then on and the scanner falls back.
//
// Thread-safe: one mutex stands in for the serial queue; snapshots are made
// from one background thread, never the main one.
class NstatNetworkSource {
public:
    struct Options {
        std::uint32_t uid = ::getuid();
        std::string procRoot = "/proc";
        std::chrono::milliseconds snapshotDeadline{50};
        std::chrono::milliseconds primingDeadline{250};
        std::size_t ownerLimit = 256;
        std::size_t primingOwnerLimit = 512;
        int ownerAttempts = 3;
        // Where net/snmp is read; "/proc/thread-self" for a thread in a
        // network namespace of its own.
        std::string countersProcRoot = "/proc";
        // This computer's own addresses, to tell a connection within it from
        // one over the network; asked when a new socket is first seen.
        std::function<std::vector<MachineAddress>()> machineAddresses = [] { return vantry::machineAddresses(); };
    };

    // Over this machine's sock_diag; nothing when it cannot be opened.
    static std::unique_ptr<NstatNetworkSource> open();

    NstatNetworkSource(std::unique_ptr<SocketDumping> dumps, Options options);

    // False once the source has retired.
    bool live() const;

    // Per pid, the bytes of its open sockets plus those of its closed ones,
    // with those of connections within this computer also counted apart.
    // The first snapshot primes: it reads longer and looks for more owners.
    std::map<std::int32_t, ByteCounts> snapshot();

    NstatLayoutConfidence confidence() const;
    // Descriptor folders read looking for owners, all snapshots together.
    std::size_t foldersRead() const;

private:
    struct Source {
        DiagSocket socket;  // as last read: its family and id, to ask after it
        std::uint32_t inode = 0;
        ByteCounts bytes;
        std::uint64_t seenGeneration = 0;
        std::optional<ProcessToken> owner;
        int attempts = 0;
        // Its holder ended while it lives on: some other process, old or
        // new, holds it now.
        bool holderEnded = false;
        bool concluded = false;  // counted in `described`
        bool local = false;      // both ends on this computer
    };

    void noteProblems(const DiagDump& dump);
    // Whether a notice was about one of the user's sockets.
    bool retireDestroyed();
    // One dump of both families' sockets, or the lookups standing for it.
    DiagDump readKernel(const std::optional<TcpCounters>& counters, std::chrono::steady_clock::time_point deadline);
    void readSockets(const std::optional<TcpCounters>& counters, std::chrono::steady_clock::time_point deadline,
                     std::vector<std::uint64_t>& unowned);
    void findOwners(const std::vector<std::uint64_t>& unowned, std::size_t limit);
    void conclude(Source& source, bool understood);
    void sweep();
    bool stillRuns(const ProcessToken& token) const;

    std::unique_ptr<SocketDumping> dumps_;
    Options options_;
    Log log_{"nstat"};

    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, Source> sources_;
    std::map<ProcessToken, ByteCounts> retired_;
    // Sockets missing from a complete reading, kept for a few readings: the
    // kernel announces a close from a work queue, often after the next
    // reading has already missed the socket, and its final counts then add
    // what the last reading did not see.
    struct Closed {
        ProcessToken owner;
        ByteCounts counted;
        std::uint64_t generation = 0;
        bool local = false;
    };
    std::unordered_map<std::uint64_t, Closed> closed_;
    std::uint64_t queryGeneration_ = 0;
    bool live_ = true;
    bool primed_ = false;
    NstatLayoutConfidence confidence_;
    SocketOwnerSearch ownerSearch_;
    TcpCountersReader counters_;
    // The counters read before the last complete dump; nothing when the last
    // reading was cut short or the counters cannot be read.
    std::optional<TcpCounters> dumpedAt_;
    // The dump before it began with the same opens.
    bool steady_ = false;
    TcpStandstill standstill_;
    // What the last snapshot that read its sockets gave, the processes it
    // counted them for, and whether it left no socket still looked for.
    std::map<std::int32_t, ByteCounts> totals_;
    std::set<ProcessToken> holders_;
    bool settled_ = false;
    std::set<std::size_t> reportedShortLengths_;
    std::set<std::size_t> reportedInfoLengths_;
    bool reportedBufferFill_ = false;
};

}  // namespace vantry
