#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Where a running scan is and how much it has seen: every job reports under
// its own lane, and the progress display reads one consistent snapshot.
class ScanBeacon {
public:
    struct Place {
        int lane = 0;
        std::optional<std::string> folder;
        std::optional<std::string> file;
        std::int64_t sequence = 0;

        friend bool operator==(const Place&, const Place&) = default;
    };

    struct State {
        std::vector<int> order;                  // lanes in the order they opened
        std::map<int, Place> places;             // the latest place of each open lane
        std::map<int, double> openedAt;          // system uptime in seconds
        std::int64_t sequence = 0;
        std::int64_t walked = 0;                 // entries walked by all lanes
        std::map<int, std::int64_t> bytes;       // bytes counted per lane

        // For a caller holding the beacon's lock (see withState).
        void close(int lane);
        std::optional<Place> current() const;
        std::map<int, double> ages(double uptime) const;
    };

    // Which beacon a walk reports to, and under which lane.
    struct Hand {
        std::shared_ptr<ScanBeacon> beacon;
        int lane = 0;
    };

    void open(int lane, double uptime);
    void note(const std::string& folder, std::optional<std::string> file, std::int64_t walked, std::int64_t bytes,
              int lane);
    void add(std::int64_t walked, std::int64_t bytes, int lane);

    // Runs `body` on the state under the lock; everything read there belongs
    // to one moment.
    template <class Body>
    auto withState(Body&& body) {
        std::lock_guard lock(mutex_);
        return body(state_);
    }

    State snapshot() const {
        std::lock_guard lock(mutex_);
        return state_;
    }

    // The hand bound to this thread (no beacon, lane 0 when none is bound).
    // A job binds it for its work; work it hands to other threads carries
    // the hand it read.
    static Hand currentHand();

    class HandScope {
    public:
        explicit HandScope(Hand hand);
        ~HandScope();
        HandScope(const HandScope&) = delete;
        HandScope& operator=(const HandScope&) = delete;

    private:
        Hand previous_;
    };

private:
    mutable std::mutex mutex_;
    State state_;
};

}  // namespace vantry
