// The check's own test: a visit told to press a button that is not there
// must fail, naming it (ctest runs it expecting just that failure).
#include "live/LiveRun.h"
#include "live/LiveVisits.h"

namespace vantry::live {
namespace {

void steps(LiveRun& run, const std::string&) {
    if (!run.openPage(QStringLiteral("Overview"))) return;
    run.settle(600);
    run.press(QStringLiteral("No Such Button"));
}

const LiveVisitRegistration registration{
    LiveVisit{.name = "absent-button", .steps = steps, .bothSchemes = false, .onlyByName = true}};

}  // namespace
}  // namespace vantry::live
