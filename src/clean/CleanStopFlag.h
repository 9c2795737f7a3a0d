#pragma once

#include <mutex>

namespace vantry {

// Asks a removal run to stop between two items. Shared between the main
// thread, which sets and clears it, and the thread of a local batch, which
// reads it before every item.
class CleanStopFlag {
public:
    bool isSet() const {
        std::lock_guard lock(mutex_);
        return flag_;
    }
    void set() {
        std::lock_guard lock(mutex_);
        flag_ = true;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        flag_ = false;
    }

private:
    mutable std::mutex mutex_;
    bool flag_ = false;
};

}  // namespace vantry
