#pragma once

#include <mutex>

namespace vantry {

// A stop flag shared by every worker of one walk: the task that waits for
// the walk sets it when it is cancelled, and the walk reads it between
// entries. It goes from running to stopped once and never back.
class WalkStop {
public:
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }

    bool stopped() const {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    mutable std::mutex mutex_;
    bool stopped_ = false;
};

}  // namespace vantry
