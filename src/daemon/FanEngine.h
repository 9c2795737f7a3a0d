#pragma once

#include "daemon/SMCFanCore.h"

#include <mutex>
#include <optional>

namespace vantry::daemon {

// The fans shared by every connection. Every use of `core` happens while
// `lock` is held, whichever connection asks; `core` is absent for the life of
// the process when the fans could not be reached at start.
struct FanEngine {
    std::optional<SMCFanCore> core;
    std::mutex lock;

    // Hands every fan back to automatic control under the lock; nothing
    // without a core.
    void handBackAll() {
        std::lock_guard guard(lock);
        if (core) core->resetAllToAuto();
    }
};

}  // namespace vantry::daemon
