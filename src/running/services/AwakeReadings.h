#pragma once

#include "system/AwakeDay.h"
#include "system/SleepAssertions.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace vantry {

// What the Running page reads of the overview pass: who holds the computer
// awake and today's awake hours, each absent until read. The overview state
// implements it; main thread.
class AwakeReadings {
public:
    virtual ~AwakeReadings() = default;

    virtual const std::optional<std::vector<SleepAssertions::Holder>>& sleepHolders() const = 0;
    virtual const std::optional<std::vector<AwakeHour>>& awake() const = 0;
    // Calls `changed` on `receiver`'s thread after either reading changes,
    // until `receiver` is destroyed.
    virtual void followAwakeReadings(QObject* receiver, std::function<void()> changed) = 0;
};

}  // namespace vantry
