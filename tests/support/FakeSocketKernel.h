#pragma once

#include "platform/SocketDiag.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantry::test {

// The sockets a kernel holds now, answering dumps and lookups from them as
// sock_diag does, and counting what it was asked.
class FakeSocketKernel final : public SocketDumping {
public:
    struct Calls {
        int dumps = 0;  // whole dumps of the traffic's states, either form
        int stateDumps = 0;
        int listenerDumps = 0;  // state dumps of listeners only
        int lookups = 0;
        int lookedUp = 0;  // sockets asked after
    };

    std::vector<DiagSocket> sockets;
    Calls calls;
    // The next lookups go unanswered (a reply lost).
    bool dropLookups = false;
    // The next dumps are cut short.
    bool cutDumps = false;

    DiagDump dump(SocketFamily family, std::chrono::steady_clock::time_point) override {
        ++calls.dumps;
        DiagDump found{.complete = !cutDumps};
        for (const DiagSocket& socket : sockets)
            if (socket.family == family && isDumpedState(socket.state)) found.sockets.push_back(socket);
        return found;
    }
    DiagDump dumpBoth(std::chrono::steady_clock::time_point deadline) override {
        DiagDump both = dump(SocketFamily::inet, deadline);
        --calls.dumps;  // one walk for both
        const DiagDump six = dump(SocketFamily::inet6, deadline);
        both.sockets.insert(both.sockets.end(), six.sockets.begin(), six.sockets.end());
        return both;
    }
    DiagDump dumpStates(std::uint32_t states, std::chrono::steady_clock::time_point) override {
        ++calls.stateDumps;
        if (states == 1u << 10) ++calls.listenerDumps;
        DiagDump found{.complete = !cutDumps};
        for (const DiagSocket& socket : sockets)
            if (states & (1u << socket.state)) found.sockets.push_back(socket);
        return found;
    }
    DiagLookup lookUp(const std::vector<DiagSocket>& known, std::chrono::steady_clock::time_point) override {
        ++calls.lookups;
        calls.lookedUp += static_cast<int>(known.size());
        DiagLookup lookup;
        if (dropLookups) return lookup;
        for (const DiagSocket& asked : known) {
            const auto held = std::find_if(sockets.begin(), sockets.end(), [&](const DiagSocket& socket) {
                return socket.cookie == asked.cookie && socket.id == asked.id;
            });
            if (held != sockets.end() && isDumpedState(held->state)) lookup.sockets.push_back(*held);
        }
        lookup.complete = true;
        return lookup;
    }

    DiagSocket* find(std::uint64_t cookie) {
        const auto held = std::find_if(sockets.begin(), sockets.end(),
                                       [&](const DiagSocket& socket) { return socket.cookie == cookie; });
        return held == sockets.end() ? nullptr : &*held;
    }
};

// A real reader passed through, counting the walks and lookups asked of it.
class CountedDumps final : public SocketDumping {
public:
    explicit CountedDumps(std::unique_ptr<SocketDumping> inner) : inner_(std::move(inner)) {}
    struct Calls {
        int dumps = 0;  // walks of the established table
        int listenerDumps = 0;
        int lookups = 0;
    };
    // Shared, so a test reads them after handing the reader over.
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();

    DiagDump dump(SocketFamily family, std::chrono::steady_clock::time_point deadline) override {
        ++calls->dumps;
        return inner_->dump(family, deadline);
    }
    DiagDump dumpBoth(std::chrono::steady_clock::time_point deadline) override {
        ++calls->dumps;
        return inner_->dumpBoth(deadline);
    }
    DiagDump destroyed() override { return inner_->destroyed(); }
    DiagDump dumpStates(std::uint32_t states, std::chrono::steady_clock::time_point deadline) override {
        ++(states == 1u << 10 ? calls->listenerDumps : calls->dumps);
        return inner_->dumpStates(states, deadline);
    }
    DiagLookup lookUp(const std::vector<DiagSocket>& known, std::chrono::steady_clock::time_point deadline) override {
        ++calls->lookups;
        return inner_->lookUp(known, deadline);
    }

private:
    std::unique_ptr<SocketDumping> inner_;
};

// A kernel socket: its id holds its cookie where inet_diag_sockid does (at
// byte 40) and its port, so that ids differ as the kernel's do.
inline DiagSocket kernelSocket(std::uint64_t cookie, std::uint32_t inode, std::uint32_t uid, std::uint8_t state,
                               std::uint64_t rx = 0, std::uint64_t tx = 0, SocketFamily family = SocketFamily::inet) {
    DiagSocket socket{cookie, inode, uid, family, rx, tx, 232, state};
    for (int byte = 0; byte < 8; ++byte) socket.id[40 + byte] = static_cast<std::uint8_t>(cookie >> (8 * byte));
    socket.id[0] = static_cast<std::uint8_t>(cookie >> 8);  // source port, network order
    socket.id[1] = static_cast<std::uint8_t>(cookie);
    return socket;
}

}  // namespace vantry::test
