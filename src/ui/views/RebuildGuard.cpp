/*
 * Turns nested calls into another pass of the outer call's loop.
 */
#include "ui/views/RebuildGuard.h"

namespace vantry {

void RebuildGuard::run(const std::function<void()>& rebuild) {
    if (running_) {
        // The nested call's function is not kept; the outer one runs again.
        queued_ = true;
        return;
    }
    running_ = true;
    do {
        queued_ = false;
        rebuild();
    } while (queued_);
    running_ = false;
}

}  // namespace vantry
