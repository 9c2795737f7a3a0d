#pragma once

#include "checkup/CheckupReport.h"
#include "model/MaintenanceTask.h"
#include "ui/ChipTier.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A tune-up step of a report with the maintenance job that carries it out.
struct TuneUpRow {
    TuneUpStep step;
    MaintenanceTask task;
};

// What the Checkup page's Tune-up group and Optimize command make of a
// report and the maintenance jobs this computer offers. Texts are the
// English ones, which are also the keys a translation looks up.
namespace CheckupTuneUp {

// The label of the step's finding's verb; the reading's title for `none`.
std::string label(const TuneUpStep& step);

// Each step of the report with the first listed job of its id, in step
// order; a step whose job is not listed is left out.
std::vector<TuneUpRow> rows(const CheckupReport& report, const std::vector<MaintenanceTask>& tasks);

// The raw ids of the report's steps that a listed job carries out, in step
// order; an id two findings ask for occurs twice.
std::vector<std::string> taskIDs(const CheckupReport& report, const std::vector<MaintenanceTask>& tasks);

// Whether any job of those ids is running.
bool isTuningUp(const CheckupReport& report, const std::vector<MaintenanceTask>& tasks);

// "<done> done · <failed> could not run" once any failed, "all done", "<done>
// of <rows> done", else "what your findings ask for".
std::string summary(const std::vector<TuneUpRow>& rows);

// "Needs permission" (idle, needs administrator rights), "Ready", "Running",
// "Done", "Could not run".
std::string statusWord(const MaintenanceTask& task);

// The chip's tier by status; none while the job runs (a spinner shows).
std::optional<ChipTier> chipTier(MaintenanceStatus status);
// The tier accessibility reads: a running job is `improvable`.
ChipTier spokenTier(MaintenanceStatus status);

}  // namespace CheckupTuneUp

}  // namespace vantry
