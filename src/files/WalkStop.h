#pragma once

#include <atomic>

namespace vantry {

// A stop flag shared by every worker of one walk: the task that waits for
// the walk sets it when it is cancelled, and the walk reads it between
// entries. It goes from running to stopped once and never back. A walk asks
// it for every entry, so it is a single atomic flag rather than a lock.
class WalkStop {
public:
    void stop() { stopped_.store(true, std::memory_order_release); }

    bool stopped() const { return stopped_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> stopped_{false};
};

}  // namespace vantry
