// What one reading of the kernel's TCP sockets costs, by the way it is read,
// with `range(0)` loopback connections open (twice as many sockets, all
// known): a dump of both families walks the whole established table
// whatever the sockets; asking after the known ones costs per socket; a dump
// of listeners alone walks only the listening table; the TCP counters that
// decide between them are one small file. The bound on lookups
// (SocketDumping::kLookupLimit) rests on these figures.
//
// BM_IdleSocketTicks: the Network page's two readings at rest, with
// `range(0)` idle loopback connections open in a network namespace of the
// bench's own (root only; nothing else moves its counters there): `reading`
// 0 the per-app traffic (NstatNetworkSource::snapshot, every 2 s), 1 the
// socket listing (listSockets with its owner memo, every 5 s). The figure is
// 2,000 connections against 10: idle sockets should cost nothing.
#include "BenchLoopback.h"
#include "network/NstatNetworkSource.h"
#include "network/SocketListing.h"
#include "platform/ListeningSockets.h"
#include "platform/SocketDiag.h"
#include "platform/TcpCounters.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using namespace vantry;

enum Reading { dumpBoth, lookUp, listeners, counters };

// `count` loopback connections, both ends held here; closed with the object.
class LoopbackConnections {
public:
    explicit LoopbackConnections(std::int64_t count) {
        rlimit limit{};
        const auto needed = static_cast<rlim_t>(2 * count + 256);
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < needed && limit.rlim_max >= needed) {
            limit.rlim_cur = needed;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        sockaddr_in address{};
        listener_ = bench::loopbackListener(address);
        ready_ = listener_ >= 0;
        for (std::int64_t i = 0; ready_ && i < count; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ready_ = client >= 0 && ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            if (client >= 0) sockets_.push_back(client);
            const int server = ready_ ? ::accept(listener_, nullptr, nullptr) : -1;
            ready_ = ready_ && server >= 0;
            if (server >= 0) sockets_.push_back(server);
        }
    }
    ~LoopbackConnections() {
        for (int fd : sockets_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    bool ready() const { return ready_; }

private:
    int listener_ = -1;
    std::vector<int> sockets_;
    bool ready_ = false;
};

void BM_SocketReading(benchmark::State& state) {
    LoopbackConnections connections(state.range(0));
    if (!connections.ready()) return state.SkipWithError("could not open the loopback connections");
    auto diag = SocketDiag::open(false);
    const auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(1); };
    std::vector<DiagSocket> known = diag->dumpBoth(deadline()).sockets;
    if (known.size() > SocketDumping::kLookupLimit) known.resize(SocketDumping::kLookupLimit);
    TcpCountersReader reader;
    for (auto _ : state) {
        switch (state.range(1)) {
            case dumpBoth: benchmark::DoNotOptimize(diag->dumpBoth(deadline())); break;
            case lookUp: benchmark::DoNotOptimize(diag->lookUp(known, deadline())); break;
            case listeners: benchmark::DoNotOptimize(diag->dumpStates(1u << 10, deadline())); break;
            case counters: benchmark::DoNotOptimize(reader.read()); break;
        }
    }
    state.counters["known"] = static_cast<double>(known.size());
}
BENCHMARK(BM_SocketReading)
    ->ArgNames({"connections", "reading"})
    ->ArgsProduct({{0, 32, 64}, {dumpBoth, lookUp, listeners, counters}})
    ->Unit(benchmark::kMicrosecond);

// This thread in a network namespace of its own, its loopback up, for the
// object's life; back in the one it was in after.
class OwnNetwork {
public:
    OwnNetwork() : home_(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
        if (home_ < 0 || ::unshare(CLONE_NEWNET) != 0) return;
        entered_ = true;
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        up_ = control >= 0 && ::ioctl(control, SIOCGIFFLAGS, &request) == 0 &&
              (request.ifr_flags |= IFF_UP, ::ioctl(control, SIOCSIFFLAGS, &request) == 0);
        if (control >= 0) ::close(control);
    }
    ~OwnNetwork() {
        if (entered_) ::setns(home_, CLONE_NEWNET);
        if (home_ >= 0) ::close(home_);
    }
    bool ready() const { return up_; }

private:
    int home_;
    bool entered_ = false;
    bool up_ = false;
};

enum Tick { usage, listing };

void BM_IdleSocketTicks(benchmark::State& state) {
    OwnNetwork network;
    if (!network.ready()) return state.SkipWithError("a network namespace of its own takes root");
    {
        LoopbackConnections connections(state.range(0));
        if (!connections.ready()) return state.SkipWithError("could not open the loopback connections");
        auto diag = SocketDiag::open();
        if (!diag) return state.SkipWithError("no sock_diag");
        NstatNetworkSource::Options options;
        options.countersProcRoot = "/proc/thread-self";
        NstatNetworkSource source(std::move(diag), options);
        TcpSocketTable table(SocketDiag::open(false), "/proc/thread-self");
        const TcpSocketReader reader = [&table] { return table.read(); };
        SocketOwnerMemo memo;
        const auto tick = [&] {
            if (state.range(1) == usage) return benchmark::DoNotOptimize(source.snapshot());
            benchmark::DoNotOptimize(listSockets(nullptr, ::getuid(), std::nullopt, "/proc", reader, &memo));
        };
        for (int priming = 0; priming < 3; ++priming) tick();
        for (auto _ : state) tick();
    }
}
BENCHMARK(BM_IdleSocketTicks)
    ->ArgNames({"connections", "reading"})
    ->ArgsProduct({{10, 2000}, {usage, listing}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
