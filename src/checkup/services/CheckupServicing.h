#pragma once

#include "model/CheckCategory.h"
#include "checkup/CheckupReport.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace vantry {

// What the Checkup page asks of the checkup service: the last report, the
// progress of a run, a run and a stop.
class CheckupServicing {
public:
    virtual ~CheckupServicing() = default;

    virtual const std::optional<CheckupReport>& report() const = 0;
    virtual bool isRunning() const = 0;
    virtual std::optional<CheckCategory> currentCategory() const = 0;
    virtual int completedCount() const = 0;
    virtual int plannedCount() const = 0;
    // One checkup; returns when its report is published and its ledger
    // sample written, or at once while a run is in progress.
    virtual QCoro::Task<> run() = 0;
    // Stops the run in progress before its next category.
    virtual void cancel() = 0;
};

}  // namespace vantry
