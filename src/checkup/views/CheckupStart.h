#pragma once

#include "base/Dates.h"
#include "model/CheckCategory.h"
#include "ui/WorkingReadoutsModel.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class ScanStage;

// What the Checkup page shows until a checkup has made a report: the scan
// stage with "Check <computer>", the number of checks and "Run Checkup"
// (launch), and while a first checkup runs the computer's picture, smaller
// and in the scan frame ("brand-2", "brand-1"), over readouts of how many checks are done of how many, the category being
// read and a Stop button (working). It calls `run` and `stop` only through
// the stage's buttons; the page feeds it the service's progress.
class CheckupStart : public QWidget {
    Q_OBJECT
public:
    struct State {
        int checkCount = 0;
        std::optional<Date> lastRun;
        bool isRunning = false;
        std::optional<CheckCategory> category;
        int completed = 0;
        int planned = 0;
        std::string computerName;
    };

    CheckupStart(State state, std::function<void()> run, std::function<void()> stop, QWidget* parent = nullptr);

    void setState(State state);
    const State& state() const { return state_; }
    ScanStage* stage() const { return stage_; }

    static constexpr double kLaunchEdge = 184;
    static constexpr double kWorkingEdge = 124;

    // The readouts of a running checkup (at least 1 as the total).
    static WorkingReadoutsModel workingModel(const State& state, std::function<void()> stop);

private:
    State state_;
    std::function<void()> stop_;
    ScanStage* stage_;
};

}  // namespace vantry
