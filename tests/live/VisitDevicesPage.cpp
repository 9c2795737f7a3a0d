// The check's own tests: the Devices page taken as the base run takes a
// page (its tabs, its buttons, what they open), in a start with one of the
// app's planted faults (`--plant`): a rescan that does nothing, a volume
// name cut with no cut declared, a layout warning only X11 shows, a button
// with no name. ctest runs it once per plant, expecting just that failure.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/PagePass.h"

namespace vantry::live {
namespace {

void steps(LiveRun& run, const std::string& scheme) {
    steps::PassBudget budget{run.session().scaled(30000), true, {}};
    steps::pagePass(run, QStringLiteral("Devices"), scheme, budget, 1);
}

const LiveVisitRegistration registration{
    LiveVisit{.name = "devices-page", .steps = steps, .bothSchemes = false, .onlyByName = true}};

}  // namespace
}  // namespace vantry::live
