#pragma once

#include "monitoring/FreeUpMemory.h"

#include <QString>

#include <functional>

namespace vantry {

// The free-up flow controller as the memory flows use it: shows the freeing
// screen with the status line, runs the action off the main thread, shows
// and records the outcome. A call while a flow runs is ignored.
class FreeFlowRunning {
public:
    virtual ~FreeFlowRunning() = default;
    virtual void run(FreeKind kind, const QString& status, std::function<FreeOutcome()> action) = 0;
};

}  // namespace vantry
