/*
 * Looks up host names on detached worker threads that share one State through shared pointers.
 * resolve() answers what it can from the cache, ties the rest to a Batch and queues each address
 * that has no lookup under way. A worker looks an address up without the lock, stores the answer
 * and passes it to the waiting batches, and the last answer a batch needs runs its callback.
 */
#include "network/ReverseDNS.h"

#include "base/LRUCache.h"
#include "platform/Subprocess.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace vantry {

namespace {

struct Entry {
    std::string name;  // "" for an address without a name
    // Read for nameless entries alone; a name once found is served whatever its age until the
    // cache drops it.
    std::chrono::steady_clock::time_point at;
};

// One caller's batch: its names so far and the lookups it still waits for.
struct Batch {
    std::mutex mutex;
    std::size_t remaining = 0;
    ReverseDNS::Names names;
    std::function<void(ReverseDNS::Names)> done;

    void answer(const std::string& address, const std::string& name) {
        std::function<void(ReverseDNS::Names)> finish;
        ReverseDNS::Names result;
        {
            std::lock_guard lock(mutex);
            if (!name.empty()) names[address] = name;
            // With 3 addresses asked, the first two answers return here and the third goes on to
            // the callback.
            if (--remaining > 0) return;
            finish = std::move(done);
            result = std::move(names);
        }
        // Runs after the lock is released, as the callback is the caller's code and may take long.
        finish(std::move(result));
    }
};

}  // namespace

struct ReverseDNS::State : std::enable_shared_from_this<State> {
    int limit = 1;
    // Several workers may call this at once, so it has to be thread-safe.
    Lookup lookup;
    Clock clock;
    std::mutex mutex;
    LRUCache<std::string, Entry> cache{kCapacity};
    // Addresses being looked up, with the batches waiting for each.
    std::map<std::string, std::vector<std::shared_ptr<Batch>>> inFlight;
    std::deque<std::string> queue;
    int workers = 0;

    // Holds `mutex`. A thread per free slot while addresses wait.
    void startWorkers() {
        // With a limit of 4, no workers and 3 addresses queued, three threads start.
        while (workers < limit && workers < static_cast<int>(queue.size())) {
            ++workers;
            std::thread([self = shared_from_this()] { self->work(); }).detach();
        }
    }

    void work() {
        for (;;) {
            std::string address;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) {
                    // Counted down under the lock that saw the queue empty, so a resolve() that
                    // queues next does not count on a worker about to leave.
                    --workers;
                    return;
                }
                address = std::move(queue.front());
                queue.pop_front();
            }
            const std::string name = lookup(address);
            std::vector<std::shared_ptr<Batch>> waiting;
            {
                std::lock_guard lock(mutex);
                // Stored and taken off inFlight in one locked step: a resolve() running beside
                // finds either a lookup to join or the finished answer.
                cache.insert(Entry{name, clock()}, address);
                auto found = inFlight.find(address);
                if (found != inFlight.end()) {
                    waiting = std::move(found->second);
                    inFlight.erase(found);
                }
            }
            for (const auto& batch : waiting) batch->answer(address, name);
        }
    }
};

ReverseDNS::ReverseDNS(int laneWidth, Lookup lookup, Clock clock) : state_(std::make_shared<State>()) {
    state_->limit = std::max(laneWidth, 1);
    state_->lookup = lookup ? std::move(lookup) : Lookup(&ReverseDNS::systemLookup);
    state_->clock = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

ReverseDNS::~ReverseDNS() = default;

int ReverseDNS::limit() const { return state_->limit; }

void ReverseDNS::resolve(const std::vector<std::string>& addresses, std::function<void(Names)> done) {
    auto batch = std::make_shared<Batch>();
    batch->done = std::move(done);
    std::vector<std::string> asked;
    {
        std::lock_guard lock(state_->mutex);
        const auto now = state_->clock();
        std::set<std::string> seen;
        for (const auto& address : addresses) {
            if (!seen.insert(address).second) continue;
            if (auto cached = state_->cache.value(address)) {
                if (!cached->name.empty()) {
                    batch->names[address] = cached->name;
                    continue;
                }
                // No name: asked again only once the answer has aged.
                if (now - cached->at < kFailureLifetime) continue;
            }
            asked.push_back(address);
        }
        // Set before the batch enters inFlight, since a worker may answer as soon as the lock is
        // released.
        batch->remaining = asked.size();
        for (const auto& address : asked) {
            auto [entry, added] = state_->inFlight.try_emplace(address);
            entry->second.push_back(batch);
            if (added) state_->queue.push_back(address);
        }
        state_->startWorkers();
    }
    if (asked.empty()) {
        auto finish = std::move(batch->done);
        finish(std::move(batch->names));
    }
}

ReverseDNS::Names ReverseDNS::resolveNow(const std::vector<std::string>& addresses) {
    auto answer = std::make_shared<std::promise<Names>>();
    auto names = answer->get_future();
    // The promise is held by a shared pointer because std::function needs a copyable callable and
    // a promise can only be moved.
    resolve(addresses, [answer](Names found) { answer->set_value(std::move(found)); });
    return names.get();
}

int ReverseDNS::defaultLaneWidth(int processors) {
    // 16 processors give 4, 24 give 6, and 32 or more give 8; a failed sysconf (-1) lands here and
    // gives 4.
    if (processors <= 15) return 4;
    return std::min(processors / 4, 8);
}

int ReverseDNS::defaultLaneWidth() {
    static const int width = defaultLaneWidth(static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
    return width;
}

std::string ReverseDNS::systemLookup(const std::string& address) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    char host[1025] = {};
    // NI_NAMEREQD makes an address without a name fail instead of coming back as its own digits.
    const int status = ::getnameinfo(found->ai_addr, found->ai_addrlen, host, sizeof(host), nullptr, 0, NI_NAMEREQD);
    ::freeaddrinfo(found);
    if (status != 0) return {};
    std::string name = sanitizeUtf8(host);
    return name == address ? std::string() : name;
}

}  // namespace vantry
