// The footprint surveys the service owns, and the ledger's forgetting of
// departed apps they and the departures share.
#include "apps/services/AppsService.h"
#include "apps/services/FootprintSurveys.h"
#include "base/services/BackgroundLane.h"

namespace vantry {

void AppsService::surveyFootprint(const InstalledApp& app) { surveys_->survey(app); }

void AppsService::surveyMissingFootprints(const std::vector<InstalledApp>& apps) { surveys_->surveyMissing(apps); }

std::optional<FootprintIdentity> AppsService::rememberedIdentity(const std::string& key) const {
    return surveys_->rememberedIdentity(key);
}

QCoro::Task<> AppsService::forgetInLedger(QPointer<AppsService> self, std::set<std::string> paths) {
    if (!self) co_return;
    auto forgetting = self->offMain_.run(QualityOfService::utility,
                                 [ledger = self->parts_.ledger, paths] { return ledger->forget(paths).size(); });
    co_await forgetting;
}

}  // namespace vantry
