#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <string>

namespace vantry {

// The gate for work that reads something the system guards and so may make
// it ask the user: such work waits until onboarding is complete, then runs
// one piece at a time.
class TCCProbeGating {
public:
    using Work = std::function<QCoro::Task<>()>;
    virtual ~TCCProbeGating() = default;
    // Returns at once. Work submitted under a label already waiting replaces
    // that work in its place in line.
    virtual void runProbe(std::string label, Work work) = 0;
};

}  // namespace vantry
