#pragma once

#include "daemon/SMCFanCore.h"
#include "platform/Log.h"

#include <mutex>
#include <optional>

namespace vantry::daemon {

// The fans shared by every connection. Every use of `core` happens while
// `lock` is held, whichever connection asks; `core` is absent for the life of
// the process when the fans could not be reached at start.
struct FanEngine {
    std::optional<SMCFanCore> core;
    std::mutex lock;

    // Hands every fan the daemon forced back under the lock; nothing without
    // a core.
    void handBackAll() {
        std::lock_guard guard(lock);
        if (!core) return;
        auto done = core->handBackForced();
        if (done.restored + done.leftAlone == 0) return;
        Log("daemon").notice("handed {} fans back; left {} alone that another program changed since",
                             pub(done.restored), pub(done.leftAlone));
    }
};

}  // namespace vantry::daemon
