#pragma once

#include <sched.h>

#include <cstddef>
#include <filesystem>

namespace vantry::test {

// While alive, the calling thread (and threads it starts) may run on only the
// first `cores` cores of the mask it had, as under `taskset`; `pinned()` is
// false when there are not that many.
class PinnedCores {
public:
    explicit PinnedCores(std::size_t cores) {
        CPU_ZERO(&saved_);
        if (::sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        std::size_t taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
            if (!CPU_ISSET(cpu, &saved_)) continue;
            CPU_SET(cpu, &narrowed);
            ++taken;
        }
        pinned_ = taken == cores && ::sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
    }
    ~PinnedCores() {
        if (pinned_) ::sched_setaffinity(0, sizeof saved_, &saved_);
    }
    PinnedCores(const PinnedCores&) = delete;
    PinnedCores& operator=(const PinnedCores&) = delete;

    bool pinned() const { return pinned_; }

private:
    cpu_set_t saved_;
    bool pinned_ = false;
};

// How many threads the process has right now.
inline std::size_t runningThreads() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

}  // namespace vantry::test
