#include "live/LiveVariants.h"

#include "live/LiveRun.h"
#include "live/LiveSteps.h"

namespace vantry::live {

const std::vector<LiveVariant>& liveVariants() {
    static const std::vector<LiveVariant> variants{
        // A first start: the welcome shows instead of the pages.
        {"welcome", [](LiveFixture& fixture) { fixture.preferences.erase("vantry.onboarded"); }, {},
         [](LiveRun& run) {
             steps::clickThrough(run, {"Continue", "Get started"}, 6);
             steps::shortVisit(run);
         }},
        // Everything behind a feature flag stays hidden.
        {"flags-off",
         [](LiveFixture& fixture) {
             for (const auto& key : featureFlagKeys()) fixture.preferences[key] = false;
         },
         {}, {}},
    };
    return variants;
}

}  // namespace vantry::live
