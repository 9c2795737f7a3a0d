// What finding the holders of the listed sockets costs on this machine's own
// /proc, while a Unix listener here accepts a new connection before every
// listing (as the desktop bus does all the time).
//
// BM_SocketOwnerWalk: one walk of every process's descriptors for the TCP
//   sockets and the Unix sockets bound to a path.
// BM_SocketListingAtRest: one whole socket listing, with the owner memo
//   (`memo` 1: it walks only when the answer could change, and every
//   SocketOwnerMemo::kRewalkEvery listings) and without (0: a walk each time);
//   with `fresh` 1 this process also opens a new TCP listener before every
//   listing (as a browser opens connections), which the memo must look for:
//   `folders` is the descriptor folders it read per listing.
#include "network/SocketListing.h"
#include "network/UnixSocketLister.h"
#include "platform/SocketOwners.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace vantry;

// A listener at a path of its own, accepting one connection at a time.
class AcceptingListener {
public:
    AcceptingListener() {
        char folder[] = "/tmp/vantry-bench-XXXXXX";
        if (!::mkdtemp(folder)) return;
        folder_ = folder;
        path_ = folder_ + "/bus";
        address_.sun_family = AF_UNIX;
        std::strncpy(address_.sun_path, path_.c_str(), sizeof(address_.sun_path) - 1);
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address_), sizeof(address_)) != 0 ||
            ::listen(listener_, 16) != 0) {
            ::close(listener_);
            listener_ = -1;
        }
    }
    ~AcceptingListener() {
        drop();
        if (listener_ >= 0) ::close(listener_);
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    bool ready() const { return listener_ >= 0; }

    // The last connection closed and a new one accepted: a new socket at the path.
    void reconnect() {
        drop();
        client_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(client_, reinterpret_cast<sockaddr*>(&address_), sizeof(address_)) == 0)
            accepted_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    void drop() {
        if (client_ >= 0) ::close(client_);
        if (accepted_ >= 0) ::close(accepted_);
        client_ = accepted_ = -1;
    }
    std::string folder_;
    std::string path_;
    sockaddr_un address_{};
    int listener_ = -1;
    int client_ = -1;
    int accepted_ = -1;
};

void BM_SocketOwnerWalk(benchmark::State& state) {
    AcceptingListener listener;
    if (!listener.ready()) return state.SkipWithError("could not listen at a path");
    std::size_t owned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        listener.reconnect();
        std::set<std::uint32_t> inodes;
        for (const TcpTableRow& row : tcpRows(readTcpSocketEntries().value_or(std::vector<TcpSocketEntry>{})))
            inodes.insert(row.inode);
        for (const auto& [inode, path] : UnixSocketLister::readTable("/proc")) inodes.insert(inode);
        state.ResumeTiming();
        owned = findSocketOwners(inodes, ::getuid()).size();
    }
    state.counters["owned"] = static_cast<double>(owned);
}
BENCHMARK(BM_SocketOwnerWalk)->Unit(benchmark::kMicrosecond);

// A new TCP listener on the loopback each time, the one before closed.
class FreshTcpListener {
public:
    ~FreshTcpListener() {
        if (socket_ >= 0) ::close(socket_);
    }
    void renew() {
        if (socket_ >= 0) ::close(socket_);
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(socket_, 1) != 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }

private:
    int socket_ = -1;
};

void BM_SocketListingAtRest(benchmark::State& state) {
    AcceptingListener listener;
    if (!listener.ready()) return state.SkipWithError("could not listen at a path");
    FreshTcpListener fresh;
    SocketOwnerMemo memo;
    SocketOwnerMemo* used = state.range(0) ? &memo : nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        listener.reconnect();
        if (state.range(1)) fresh.renew();
        state.ResumeTiming();
        benchmark::DoNotOptimize(listSockets(nullptr, ::getuid(), std::nullopt, "/proc", readTcpSocketEntries, used));
    }
    if (used) {
        state.counters["walks"] = benchmark::Counter(static_cast<double>(memo.walks()),
                                                     benchmark::Counter::kAvgIterations);
        state.counters["folders"] = benchmark::Counter(static_cast<double>(memo.foldersRead()),
                                                       benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_SocketListingAtRest)
    ->ArgNames({"memo", "fresh"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
