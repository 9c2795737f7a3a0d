/*
 * Keeps a running account of TCP bytes per process by reading the user's sockets, tying them to
 * the processes that hold them and carrying the counts of closed ones over to their owners. A full
 * `snapshot` goes through destroy notices, counters, socket reading, owner search and sweep in
 * that order, then sums `sources_` and `retired_` into `totals_`. The steps share those maps and
 * `queryGeneration_`, which tells how recently a socket was seen. The private methods take no lock
 * and rely on `snapshot` holding `mutex_`. `conclude` can clear `live_`, after which snapshots are
 * empty.
 */
#include "network/NstatNetworkSource.h"

#include <algorithm>
#include <vector>

namespace vantry {

namespace {

void add(ByteCounts& total, const ByteCounts& more) {
    total.rx += more.rx;  // unsigned: wraps
    total.tx += more.tx;
    total.localRx += more.localRx;
    total.localTx += more.localTx;
}

// One socket's counts, all of them local when it stays on this computer.
ByteCounts counted(std::uint64_t rx, std::uint64_t tx, bool local) {
    // A local socket with 300 received and 100 sent gives {300, 100, 300, 100}: local bytes are a
    // part of the totals, not an addition to them.
    return local ? ByteCounts{rx, tx, rx, tx} : ByteCounts{rx, tx, 0, 0};
}

}  // namespace

std::unique_ptr<NstatNetworkSource> NstatNetworkSource::open() {
    auto diag = SocketDiag::open();
    if (!diag) return nullptr;
    return std::make_unique<NstatNetworkSource>(std::move(diag), Options{});
}

// `counters_` takes its root from `options_`, not from the moved parameter; this works because
// `options_` is declared first.
NstatNetworkSource::NstatNetworkSource(std::unique_ptr<SocketDumping> dumps, Options options)
    : dumps_(std::move(dumps)), options_(std::move(options)), counters_(options_.countersProcRoot) {}

bool NstatNetworkSource::live() const {
    std::lock_guard lock(mutex_);
    return live_;
}

NstatLayoutConfidence NstatNetworkSource::confidence() const {
    std::lock_guard lock(mutex_);
    return confidence_;
}

std::map<std::int32_t, ByteCounts> NstatNetworkSource::snapshot() {
    std::lock_guard lock(mutex_);
    if (!live_) return {};
    const bool priming = !primed_;
    // Set before the reading, so the longer deadline and larger owner limit apply to one snapshot
    // only, even when its dump is cut short.
    primed_ = true;
    const bool announced = retireDestroyed();
    // Read before the sockets, so that a change during the reading shows as a difference next time
    // instead of passing unnoticed.
    const auto counters = counters_.read();
    // At rest: nothing moved, every socket has its owner and every owner
    // runs, so the last totals stand without a look at each socket.
    if (!announced && settled_ && standstill_.holds(counters) &&
        std::all_of(holders_.begin(), holders_.end(), [&](const ProcessToken& token) { return stillRuns(token); }))
        return totals_;
    // Advances only past the shortcut above, so ages are counted in readings and not in calls.
    ++queryGeneration_;
    const auto deadline =
        std::chrono::steady_clock::now() + (priming ? options_.primingDeadline : options_.snapshotDeadline);
    std::vector<std::uint64_t> unowned;
    readSockets(counters, deadline, unowned);
    findOwners(unowned, priming ? options_.primingOwnerLimit : options_.ownerLimit);
    sweep();
    // Both the reading and the owner search can retire the source through `conclude`, hence the
    // second check.
    if (!live_) return {};

    totals_.clear();
    holders_.clear();
    settled_ = true;
    // Closed and open sockets add up under one pid: 4000 retired bytes and 1000 on an open socket
    // give 5000. `sweep` has already dropped the tokens it found ended, which keeps a reused pid
    // from inheriting their bytes.
    for (const auto& [token, bytes] : retired_) {
        add(totals_[token.pid], bytes);
        holders_.insert(token);
    }
    for (const auto& [cookie, source] : sources_) {
        if (source.owner) {
            add(totals_[source.owner->pid], source.bytes);
            holders_.insert(*source.owner);
        } else if (source.inode != 0 && source.attempts < options_.ownerAttempts) {
            settled_ = false;  // still looked for
        }
    }
    return totals_;
}

void NstatNetworkSource::noteProblems(const DiagDump& dump) {
    for (std::size_t length : dump.shortLengths) {
        // Each distinct length is logged once, so a lasting condition does not fill the log.
        if (reportedShortLengths_.insert(length).second)
            log_.error("nstat skipped a netlink message or attribute of {} bytes", length);
    }
    if (dump.bufferFilled && !reportedBufferFill_) {
        reportedBufferFill_ = true;
        log_.error("nstat datagram filled the {}-byte receive buffer; messages may be lost", SocketDiag::kBufferSize);
    }
}

bool NstatNetworkSource::retireDestroyed() {
    const DiagDump notices = dumps_->destroyed();
    noteProblems(notices);
    bool changed = false;
    for (const DiagSocket& socket : notices.sockets) {
        const auto found = sources_.find(socket.cookie);
        if (socket.uid != options_.uid) continue;
        // Set before the cookie is checked, so a notice about a socket unknown here also rules out
        // the shortcut in `snapshot`.
        changed = true;
        if (found == sources_.end()) {
            // Already missed by a reading: only what that reading lacked is new.
            const auto missed = closed_.find(socket.cookie);
            if (missed == closed_.end()) continue;
            const Closed& gone = missed->second;
            // Counts of 900 and 200 at the last reading and final ones of 1000 and 250 add 100 and
            // 50. The comparison comes first because the unsigned subtraction would wrap; if
            // either count is lower, nothing is added.
            if (socket.received && socket.sent && *socket.received >= gone.counted.rx &&
                *socket.sent >= gone.counted.tx) {
                add(retired_[gone.owner],
                    counted(*socket.received - gone.counted.rx, *socket.sent - gone.counted.tx, gone.local));
            }
            // Erased so that a repeated notice cannot add the same bytes twice.
            closed_.erase(missed);
            continue;
        }
        Source& source = found->second;
        // Its final counts, which no later dump could show.
        if (socket.received && socket.sent) source.bytes = counted(*socket.received, *socket.sent, source.local);
        // Retiring and erasing go together, so the bytes are counted once. A socket without an
        // owner takes its bytes with it.
        if (source.owner) add(retired_[*source.owner], source.bytes);
        sources_.erase(found);
    }
    return changed;
}

DiagDump NstatNetworkSource::readKernel(const std::optional<TcpCounters>& counters,
                                        std::chrono::steady_clock::time_point deadline) {
    // While segments move but the opens stay equal, the first two complete dumps set `dumpedAt_`
    // and then `steady_`, and the third reading can use lookups.
    if (sameOpens(counters, dumpedAt_) && steady_ && sources_.size() <= SocketDumping::kLookupLimit) {
        std::vector<DiagSocket> known;
        known.reserve(sources_.size());
        for (const auto& [cookie, source] : sources_) known.push_back(source.socket);
        DiagLookup lookup = dumps_->lookUp(known, deadline);
        if (lookup.complete) {
            // No socket opened since the dump: these are all there are.
            standstill_.readWhole(counters);
            return DiagDump{std::move(lookup.sockets), true, std::move(lookup.shortLengths), lookup.bufferFilled};
        }
        // The partial answer is discarded, so its problems are logged here; those of a returned
        // dump are logged by `readSockets`.
        noteProblems(DiagDump{{}, false, std::move(lookup.shortLengths), lookup.bufferFilled});
    }
    DiagDump dump = dumps_->dumpBoth(deadline);
    if (dump.complete) {
        // Compared before `dumpedAt_` is overwritten, or the counters would be compared with
        // themselves.
        steady_ = sameOpens(counters, dumpedAt_);
        dumpedAt_ = counters;
        standstill_.readWhole(counters);
    } else {
        // After a cut dump, two complete ones are needed again before lookups are used.
        steady_ = false;
        dumpedAt_.reset();
        standstill_.readCut();
    }
    return dump;
}

void NstatNetworkSource::readSockets(const std::optional<TcpCounters>& counters,
                                     std::chrono::steady_clock::time_point deadline,
                                     std::vector<std::uint64_t>& unowned) {
    if (standstill_.holds(counters)) {
        // Not a segment since the last whole readings: no count moved and no
        // socket came or went, so the last reading stands for this one.
        for (auto& [cookie, source] : sources_) {
            // Only a socket seen in the previous reading is carried forward; one missed earlier
            // keeps its old generation, so `sweep` can still drop it.
            if (source.seenGeneration + 1 != queryGeneration_) continue;
            source.seenGeneration = queryGeneration_;
            if (!source.owner && source.inode != 0 && source.attempts < options_.ownerAttempts)
                unowned.push_back(cookie);
        }
        return;
    }
    const DiagDump dump = readKernel(counters, deadline);
    noteProblems(dump);
    std::set<std::uint64_t> seen;
    // Filled when the first new socket turns up, so the addresses are asked for at most once per
    // reading.
    std::optional<std::vector<MachineAddress>> own;
    for (const DiagSocket& socket : dump.sockets) {
        if (socket.uid != options_.uid) continue;
        // Recorded before the counts are checked, so a socket that is present without counts is
        // not taken for closed below.
        seen.insert(socket.cookie);
        auto [entry, added] = sources_.try_emplace(socket.cookie);
        Source& source = entry->second;
        source.socket = socket;
        if (added) {
            source.inode = socket.inode;
            // A connection's ends never change: classed once, at first sight.
            if (!own) own = options_.machineAddresses ? options_.machineAddresses() : std::vector<MachineAddress>{};
            source.local = staysOnMachine(socket, *own);
        }
        if (!socket.received || !socket.sent) {
            // No counts to keep. A socket dumped without tcp_info is one the
            // kernel gives none for and says nothing; a tcp_info too short for
            // the counts is this kernel's layout, and counts towards retiring.
            if (socket.infoLength == 0) {
                if (added) sources_.erase(entry);
                continue;
            }
            if (reportedInfoLengths_.insert(socket.infoLength).second)
                log_.error("nstat tcp_info is {} bytes, too short for byte counts; no counts kept", socket.infoLength);
            source.owner.reset();
            if (!source.concluded) conclude(source, false);
            continue;
        }
        source.bytes = counted(*socket.received, *socket.sent, source.local);
        source.seenGeneration = queryGeneration_;
        // A zero inode does not replace a known one, which the owner search depends on.
        if (socket.inode != 0) source.inode = socket.inode;
        if (!source.owner && source.inode != 0 && source.attempts < options_.ownerAttempts)
            unowned.push_back(socket.cookie);
    }
    // A cut dump proves nothing about the sockets it lacks, so none is retired on its account.
    if (!dump.complete) return;
    // Gone from a whole dump: closed. Its last counts stay with its owner.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (seen.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second.owner) {
            add(retired_[*it->second.owner], it->second.bytes);
            // Keeps the counts just retired, so that `retireDestroyed` can add only the difference
            // when the notice comes late.
            closed_[it->first] = Closed{*it->second.owner, it->second.bytes, queryGeneration_, it->second.local};
        }
        it = sources_.erase(it);
    }
}

std::size_t NstatNetworkSource::foldersRead() const {
    std::lock_guard lock(mutex_);
    return ownerSearch_.foldersRead();
}

void NstatNetworkSource::findOwners(const std::vector<std::uint64_t>& unowned, std::size_t limit) {
    if (unowned.empty()) return;
    // With 300 unowned sockets and a limit of 256, 44 wait for a later snapshot without using up
    // an attempt.
    const std::size_t count = std::min(limit, unowned.size());
    std::set<std::uint32_t> firstLooks, againLooks;
    for (std::size_t i = 0; i < count; ++i) {
        // `sweep` sets `attempts` back to 0 when a holder ends, so `holderEnded` is what keeps
        // such a socket out of the first looks.
        const Source& source = sources_.at(unowned[i]);
        (source.attempts == 0 && !source.holderEnded ? firstLooks : againLooks).insert(source.inode);
    }
    std::set<pid_t> likely;
    for (const auto& [cookie, source] : sources_)
        if (source.owner) likely.insert(source.owner->pid);
    for (const auto& [token, bytes] : retired_) likely.insert(token.pid);
    const auto owners = ownerSearch_.find(firstLooks, againLooks, likely, options_.uid, options_.procRoot);
    for (std::size_t i = 0; i < count; ++i) {
        Source& source = sources_.at(unowned[i]);
        ++source.attempts;
        const auto found = owners.find(source.inode);
        if (found != owners.end()) {
            source.owner = found->second;
            source.holderEnded = false;
            if (!source.concluded) conclude(source, true);
        } else if (source.attempts >= options_.ownerAttempts && !source.concluded) {
            conclude(source, false);
        }
    }
}

void NstatNetworkSource::conclude(Source& source, bool understood) {
    source.concluded = true;
    ++confidence_.described;
    if (understood) ++confidence_.understood;
    // One owner found rules this out for good, as `understood` never falls; with 16 described and
    // none understood, the source retires.
    if (confidence_.understood == 0 && confidence_.described >= confidence_.sampleFloor && live_) {
        live_ = false;
        log_.fault(
            "nstat found the owner of none of {} sockets; the source is retiring rather than attributing bytes to a "
            "guessed pid",
            confidence_.described);
    }
}

bool NstatNetworkSource::stillRuns(const ProcessToken& token) const {
    // The start time tells a process from a later one that was given the same pid.
    return readProcessStartTime(token.pid, options_.procRoot) == token.startTime;
}

void NstatNetworkSource::sweep() {
    // Remembers each answer for this sweep, so a process with many sockets is read once and judged
    // alike in both maps.
    std::map<ProcessToken, bool> running;
    auto runs = [&](const ProcessToken& token) {
        auto [entry, added] = running.try_emplace(token, false);
        if (added) entry->second = stillRuns(token);
        return entry->second;
    };
    for (auto it = sources_.begin(); it != sources_.end();) {
        Source& source = it->second;
        // A socket last seen in generation 5 is kept in 6 and dropped in 7.
        if (queryGeneration_ - source.seenGeneration >= 2) {
            it = sources_.erase(it);
            continue;
        }
        if (source.owner && !runs(*source.owner)) {
            // Its holder ended while the socket lives on (a child kept it).
            source.owner.reset();
            // Gives the search for the new holder its full number of tries. The bytes stay with
            // the socket, so the next owner is credited with all of them.
            source.attempts = 0;
            source.holderEnded = true;
        }
        ++it;
    }
    // Has to run before the `closed_` pass, which drops entries whose owner is no longer in
    // `retired_`.
    std::erase_if(retired_, [&](const auto& entry) { return !runs(entry.first); });
    // A notice comes within moments of the close, or never (none is sent
    // without a listener).
    std::erase_if(closed_, [&](const auto& entry) {
        // An entry made in generation 10 is kept through 12 and dropped in 13.
        return queryGeneration_ - entry.second.generation >= 3 || !retired_.contains(entry.second.owner);
    });
}

}  // namespace vantry
