#include "disk/services/ProtectedFolderSurvey.h"

#include "base/services/BackgroundLane.h"

namespace vantry {

QCoro::Task<std::optional<std::vector<ProtectedFolder>>> surveyProtectedFolders(const Places& places,
                                                                                std::stop_token stop) {
    // A copy: the caller's table may go while the survey runs.
    auto surveying = runOffMain(QualityOfService::userInitiated,
                                [table = places, stop] { return ProtectedFolder::survey(table, stop); });
    co_return co_await surveying;
}

}  // namespace vantry
