#include "disk/services/ProtectedFolderSurvey.h"

#include "base/services/BackgroundLane.h"

namespace vantry {

QCoro::Task<std::optional<std::vector<ProtectedFolder>>> surveyProtectedFolders(const Places& places,
                                                                                std::stop_token stop) {
    const Places* table = &places;
    auto surveying = runOffMain(QualityOfService::userInitiated, [table, stop] { return ProtectedFolder::survey(*table, stop); });
    co_return co_await surveying;
}

}  // namespace vantry
