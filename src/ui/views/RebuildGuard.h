#pragma once

#include <functional>

namespace vantry {

// Keeps a view's rebuild from running inside itself. Replacing a child may
// send the view events (the pointer's enter and leave) whose handlers ask
// for another rebuild; that request is queued and runs once, right after
// the running rebuild returns, however many came meanwhile.
class RebuildGuard {
public:
    // Runs `rebuild` now, or queues one more run when a rebuild is running.
    void run(const std::function<void()>& rebuild);

    bool running() const { return running_; }

private:
    bool running_ = false;
    bool queued_ = false;
};

}  // namespace vantry
