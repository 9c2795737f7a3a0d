#pragma once

#include "network/NstatNetworkSource.h"
#include "platform/SocketDiag.h"
#include "support/FakeSocketKernel.h"
#include "support/TestEnvironment.h"

#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry::test {

// A /proc of made-up processes: each with its real user, its start time and
// the socket inodes its descriptors hold.
class FakeProc {
public:
    explicit FakeProc(std::int64_t pidMax = 4'194'304) { setPidMax(pidMax); }

    const std::string& root() const { return folder_.path(); }

    void setPidMax(std::int64_t pidMax) { folder_.write("sys/kernel/pid_max", std::to_string(pidMax) + "\n"); }

    void process(std::int32_t pid, std::uint32_t uid, std::uint64_t startTime, std::vector<std::uint32_t> inodes = {}) {
        const std::string p = std::to_string(pid);
        std::filesystem::remove_all(folder_ / p);
        const std::string id = std::to_string(uid);
        folder_.write(p + "/status", "Name:\tapp\nUid:\t" + id + "\t" + id + "\t" + id + "\t" + id + "\n");
        folder_.write(p + "/stat", p + " (app) S 1 " + p + " " + p +
                                       " 0 -1 4194304 0 0 0 0 0 0 0 0 20 0 1 0 " + std::to_string(startTime) +
                                       " 1000 10 0\n");
        folder_.mkdir(p + "/fd");
        int fd = 3;
        for (std::uint32_t inode : inodes) holds(pid, inode, fd++);
    }

    // A thread of the kernel (stat flags with PF_KTHREAD, run by root).
    void kernelThread(std::int32_t pid, std::uint64_t startTime, std::vector<std::uint32_t> inodes = {}) {
        process(pid, 0, startTime, std::move(inodes));
        const std::string p = std::to_string(pid);
        folder_.write(p + "/stat", p + " (kworker/0:1) I 2 0 0 0 -1 69238880 0 0 0 0 0 0 0 0 20 0 1 0 " +
                                       std::to_string(startTime) + " 0 0 0\n");
    }

    void holds(std::int32_t pid, std::uint32_t inode, int fd) {
        folder_.symlink(std::to_string(pid) + "/fd/" + std::to_string(fd), "socket:[" + std::to_string(inode) + "]");
    }

    void end(std::int32_t pid) { std::filesystem::remove_all(folder_ / std::to_string(pid)); }

    // The process's command name, as /proc/<pid>/comm gives it.
    void command(std::int32_t pid, const std::string& name) { folder_.write(std::to_string(pid) + "/comm", name + "\n"); }

    // net/snmp with these TCP counters, as the kernel writes it. Without
    // `segments`, InSegs and OutSegs are left out, so no reading can tell
    // that nothing moved; with them, InSegs holds them all.
    void tcpCounters(std::uint64_t activeOpens, std::uint64_t passiveOpens, std::uint64_t established,
                     std::optional<std::uint64_t> segments = std::nullopt) {
        const std::string segmentNames = segments ? " InSegs OutSegs" : "";
        const std::string segmentValues = segments ? " " + std::to_string(*segments) + " 0" : "";
        folder_.write("net/snmp", "Ip: Forwarding DefaultTTL\nIp: 1 64\n"
                                  "Tcp: RtoAlgorithm RtoMin RtoMax MaxConn ActiveOpens PassiveOpens AttemptFails "
                                  "EstabResets CurrEstab" + segmentNames + " RetransSegs InErrs OutRsts InCsumErrors\n"
                                  "Tcp: 1 200 120000 -1 " + std::to_string(activeOpens) + " " +
                                      std::to_string(passiveOpens) + " 0 0 " + std::to_string(established) +
                                      segmentValues + " 0 0 0 0\n");
    }

private:
    TempFolder folder_;
};

// Dumps handed out in order, per family; a family with none left answers a
// complete empty dump.
class RecordedDumps final : public SocketDumping {
public:
    std::deque<DiagDump> inet;
    std::deque<DiagDump> inet6;
    // The destroy notices each snapshot reads first, in order.
    std::deque<DiagDump> notices;
    int calls = 0;

    DiagDump destroyed() override {
        if (notices.empty()) return {};
        DiagDump next = std::move(notices.front());
        notices.pop_front();
        return next;
    }

    DiagDump dump(SocketFamily family, std::chrono::steady_clock::time_point) override {
        ++calls;
        auto& queue = family == SocketFamily::inet ? inet : inet6;
        if (queue.empty()) return DiagDump{.complete = true};
        DiagDump next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
};

inline DiagSocket diagSocket(std::uint64_t cookie, std::uint32_t inode, std::uint32_t uid, std::uint64_t rx,
                             std::uint64_t tx, SocketFamily family = SocketFamily::inet) {
    return DiagSocket{cookie, inode, uid, family, rx, tx, 232};
}

inline DiagDump wholeDump(std::vector<DiagSocket> sockets) { return DiagDump{std::move(sockets), true, {}, false}; }
inline DiagDump partialDump(std::vector<DiagSocket> sockets) { return DiagDump{std::move(sockets), false, {}, false}; }

// A source of the user's traffic over a kernel that answers dumps and
// lookups from its sockets, with the namespace's TCP counters in the fake
// /proc.
struct KernelHarness {
    explicit KernelHarness(std::uint32_t uid) {
        auto owned = std::make_unique<FakeSocketKernel>();
        kernel = owned.get();
        NstatNetworkSource::Options options;
        options.uid = uid;
        options.procRoot = proc.root();
        options.countersProcRoot = proc.root();
        source = std::make_unique<NstatNetworkSource>(std::move(owned), options);
    }
    FakeProc proc;
    FakeSocketKernel* kernel = nullptr;
    std::unique_ptr<NstatNetworkSource> source;
};

// A source of this process's traffic over the real kernel of the private
// network namespace the test runs in, counting what it asks.
struct LiveKernelSource {
    static LiveKernelSource open() {
        auto diag = SocketDiag::open();
        if (!diag) return {};
        auto counted = std::make_unique<CountedDumps>(std::move(diag));
        LiveKernelSource live;
        live.calls = counted->calls;
        NstatNetworkSource::Options options;
        options.countersProcRoot = "/proc/thread-self";
        live.source = std::make_unique<NstatNetworkSource>(std::move(counted), options);
        return live;
    }
    // This process's totals of a new reading.
    ByteCounts mine() {
        const auto totals = source->snapshot();
        const auto found = totals.find(::getpid());
        return found == totals.end() ? ByteCounts{} : found->second;
    }
    std::unique_ptr<NstatNetworkSource> source;
    std::shared_ptr<CountedDumps::Calls> calls;
};

}  // namespace vantry::test
