/*
 * Matches the tune-up steps a report asks for with the maintenance jobs on offer, and words the
 * result. The matching happens in one place, and the id list and the running check are built on
 * it, so they agree on which steps count. The remaining functions map a job's status, or the
 * statuses of several rows, to text and chip tiers. Nothing is kept between calls.
 */
#include "checkup/CheckupTuneUp.h"

#include "base/RawEnum.h"

#include <algorithm>

namespace vantry::CheckupTuneUp {

namespace {

// The pointer leads into the caller's vector, so it holds only while that vector lives unchanged.
// Null means no job has the id.
const MaintenanceTask* listed(const std::vector<MaintenanceTask>& tasks, std::string_view id) {
    auto found = std::find_if(tasks.begin(), tasks.end(), [id](const MaintenanceTask& task) { return task.id == id; });
    return found == tasks.end() ? nullptr : &*found;
}

}  // namespace

std::string label(const TuneUpStep& step) {
    if (auto verbLabel = step.because.verdict.action.label()) return *verbLabel;
    return step.because.reading.titleKey;
}

std::vector<TuneUpRow> rows(const CheckupReport& report, const std::vector<MaintenanceTask>& tasks) {
    std::vector<TuneUpRow> made;
    for (const TuneUpStep& step : report.tuneUpSteps()) {
        // The row takes copies of step and job, so a status that changes later does not show in
        // rows already made.
        if (const MaintenanceTask* task = listed(tasks, rawValue(step.task))) made.push_back({step, *task});
    }
    return made;
}

std::vector<std::string> taskIDs(const CheckupReport& report, const std::vector<MaintenanceTask>& tasks) {
    std::vector<std::string> ids;
    for (const TuneUpRow& row : rows(report, tasks)) ids.push_back(row.task.id);
    return ids;
}

// Looks at the status in the list passed in, and a running job that no step asks for does not
// count. Without matching steps the answer is false.
bool isTuningUp(const CheckupReport& report, const std::vector<MaintenanceTask>& tasks) {
    const auto ids = taskIDs(report, tasks);
    return std::any_of(tasks.begin(), tasks.end(), [&ids](const MaintenanceTask& task) {
        return task.status == MaintenanceStatus::running && std::find(ids.begin(), ids.end(), task.id) != ids.end();
    });
}

std::string summary(const std::vector<TuneUpRow>& rows) {
    const auto done = std::count_if(rows.begin(), rows.end(),
                                    [](const TuneUpRow& row) { return row.task.status == MaintenanceStatus::done; });
    const auto failed = std::count_if(rows.begin(), rows.end(),
                                      [](const TuneUpRow& row) { return row.task.status == MaintenanceStatus::failed; });
    // Failure is tested first, so two done and one failed out of three read "2 done · 1 could not
    // run", never "2 of 3 done". With no failure, two of three read "2 of 3 done".
    if (failed > 0) return std::to_string(done) + " done \u00B7 " + std::to_string(failed) + " could not run";
    if (done == static_cast<long>(rows.size())) return "all done";
    if (done > 0) return std::to_string(done) + " of " + std::to_string(rows.size()) + " done";
    return "what your findings ask for";
}

// Only an idle job mentions permission; the other states ignore `requiresAdmin`.
std::string statusWord(const MaintenanceTask& task) {
    switch (task.status) {
        case MaintenanceStatus::idle: return task.requiresAdmin ? "Needs permission" : "Ready";
        case MaintenanceStatus::running: return "Running";
        case MaintenanceStatus::done: return "Done";
        case MaintenanceStatus::failed: return "Could not run";
        case MaintenanceStatus::previewed: return "Ready";
    }
    return "Ready";
}

std::optional<ChipTier> chipTier(MaintenanceStatus status) {
    switch (status) {
        case MaintenanceStatus::idle: return ChipTier::improvable;
        case MaintenanceStatus::running: return std::nullopt;
        case MaintenanceStatus::done: return ChipTier::confirmed;
        case MaintenanceStatus::failed: return ChipTier::wrong;
        case MaintenanceStatus::previewed: return ChipTier::improvable;
    }
    return ChipTier::improvable;
}

// Differs from the chip's tier only where that has none, which is while the job runs.
ChipTier spokenTier(MaintenanceStatus status) { return chipTier(status).value_or(ChipTier::improvable); }

}  // namespace vantry::CheckupTuneUp
