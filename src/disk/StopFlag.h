#pragma once

#include <mutex>

namespace vantry {

// A worker's stop flag: set from the main thread, read by the worker's
// threads. It starts clear and is never cleared again, so a stop that lands
// before the work begins still holds.
class StopFlag {
public:
    void set() {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    bool isSet() const {
        std::lock_guard lock(mutex_);
        return set_;
    }

private:
    mutable std::mutex mutex_;
    bool set_ = false;
};

}  // namespace vantry
