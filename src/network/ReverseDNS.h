#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantry {

// Names the numeric addresses of remote peers by reverse lookup, a batch at a
// time. Every answer is remembered in a least-recently-used cache of 4,096
// addresses; one with no name is not asked again for 10 minutes (a short
// resolver outage heals within the run). Callers asking for the same address
// at the same time share one lookup, and at most `laneWidth` lookups run at
// once, first come first served.
//
// Lookups run on the resolver's own threads, which exist only while there is
// work and are never waited for: a system lookup may block for the
// resolver's whole time-out, and quitting does not wait for it. Thread-safe;
// the resolver may go away while lookups run.
class ReverseDNS {
public:
    // One address in, its host name out ("" for none); runs on any thread.
    using Lookup = std::function<std::string(const std::string& address)>;
    using Names = std::map<std::string, std::string>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A width below 1 counts as 1; no lookup means the system's.
    explicit ReverseDNS(int laneWidth = defaultLaneWidth(), Lookup lookup = {}, Clock clock = {});
    ~ReverseDNS();
    ReverseDNS(const ReverseDNS&) = delete;
    ReverseDNS& operator=(const ReverseDNS&) = delete;

    // The names of the addresses that have one. `done` runs once, on the
    // caller's thread when every address was answered from the cache, else
    // on a lookup thread.
    void resolve(const std::vector<std::string>& addresses, std::function<void(Names)> done);

    // The same, waiting for the answer (background threads and tests only).
    Names resolveNow(const std::vector<std::string>& addresses);

    int limit() const;

    // 4 up to 15 processors, else a quarter of them, at most 8.
    static int defaultLaneWidth(int processors);
    static int defaultLaneWidth();

    // getaddrinfo (numeric hosts only, so never a forward lookup) and
    // getnameinfo (a name required); "" for no name, and for a name that is
    // just the address again.
    static std::string systemLookup(const std::string& address);

    static constexpr std::size_t kCapacity = 4096;
    static constexpr std::chrono::minutes kFailureLifetime{10};

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace vantry
