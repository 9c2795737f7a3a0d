#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// A periodic reading that fails the same way on every turn (a tool this
// system does not have, a status it cannot parse) is worth one log line, not
// one a minute for ever. The reading asks before it logs: the first failure is
// logged, then again only when the cause changes, or after the reading has
// worked in between. Safe to share between threads.
class RepeatingFailure {
public:
    // True when a failure with this cause should be logged now; it is then
    // the cause remembered.
    bool shouldLog(std::string_view cause) {
        std::lock_guard guard(lock_);
        if (lastCause_ && *lastCause_ == cause) return false;
        lastCause_ = std::string(cause);
        return true;
    }

    // The reading worked: the next failure is logged whatever its cause.
    void recovered() {
        std::lock_guard guard(lock_);
        lastCause_.reset();
    }

private:
    std::mutex lock_;
    std::optional<std::string> lastCause_;
};

}  // namespace vantry
