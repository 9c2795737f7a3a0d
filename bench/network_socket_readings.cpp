// What one reading of the kernel's TCP sockets costs, by the way it is read,
// with `range(0)` loopback connections open (twice as many sockets, all
// known): a dump of both families walks the whole established table
// whatever the sockets; asking after the known ones costs per socket; a dump
// of listeners alone walks only the listening table; the TCP counters that
// decide between them are one small file. The bound on lookups
// (SocketDumping::kLookupLimit) rests on these figures.
#include "BenchLoopback.h"
#include "platform/SocketDiag.h"
#include "platform/TcpCounters.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace {

using namespace vantry;

enum Reading { dumpBoth, lookUp, listeners, counters };

void BM_SocketReading(benchmark::State& state) {
    sockaddr_in address{};
    const int listener = bench::loopbackListener(address);
    std::vector<int> sockets;
    for (int i = 0; i < state.range(0); ++i) {
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            state.SkipWithError("could not open the loopback connections");
            return;
        }
        sockets.push_back(client);
        sockets.push_back(::accept(listener, nullptr, nullptr));
    }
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
    for (int fd : sockets) ::close(fd);
    ::close(listener);
}
BENCHMARK(BM_SocketReading)
    ->ArgNames({"connections", "reading"})
    ->ArgsProduct({{0, 32, 64}, {dumpBoth, lookUp, listeners, counters}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
