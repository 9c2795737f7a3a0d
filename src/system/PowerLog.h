#pragma once

#include "base/Dates.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

struct SleepEvent {
    enum class Kind { slept, woke };
    Date at{};
    Kind kind = Kind::slept;
    friend bool operator==(const SleepEvent&, const SleepEvent&) = default;
};

// A process held a sleep-preventing assertion from `from` to `to`.
struct AssertionHold {
    std::string process;
    Date from{};
    Date to{};
    friend bool operator==(const AssertionHold&, const AssertionHold&) = default;
};

// What the power log says: every sleep and full wake, every released
// sleep-preventing assertion, the first dated line and the dark wakes.
struct PowerLogReading {
    std::vector<SleepEvent> events;
    std::vector<AssertionHold> holds;
    std::optional<Date> oldest;  // nothing when the log could not be read
    std::vector<Date> darkWakes;

    // The reading of a log that could not be read.
    static const PowerLogReading& empty();
    friend bool operator==(const PowerLogReading&, const PowerLogReading&) = default;
};

// "PreventUserIdleSystemSleep", "PreventSystemSleep", "NoIdleSleepAssertion"
// or "InternalPreventSleep": the assertion types that keep the machine itself
// (not only its display) awake.
bool preventsSystemSleep(std::string_view assertionType);

// The seam between the monitoring coordinator and the log.
class PowerLogSampling {
public:
    virtual ~PowerLogSampling() = default;
    virtual PowerLogReading read() = 0;
};


}  // namespace vantry
