// The Network page left at rest: a person opens it and looks away while the
// header's live dot beats on its own. The dot paints itself every frame, so a
// paint gone wrong shows as a Qt painter warning in the app's log (the run
// fails on those by itself); here the page must show its dot and stay up.
#include "live/LiveReport.h"
#include "live/LiveRun.h"
#include "live/LiveVisits.h"

namespace vantry::live {
namespace {

constexpr int kRestMilliseconds = 3000;

void fail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "visit", detail, 1, run.ring().last(), {}});
}

void networkAtRest(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Network"))) return;
    run.settle(1000);
    const auto before = run.screen();
    if (!before) return;
    const auto dots = before->of(QStringLiteral("vantry::LiveDot"));
    if (dots.empty()) {
        fail(run, "network-rest: the Network page shows no live dot in its header");
        return;
    }
    if (dots.front()->rect.width() > 7 || dots.front()->rect.height() > 7) {
        fail(run, "network-rest: the live dot takes more than its 7 by 7 pixels");
    }
    run.ring().add("rest on the Network page for " + std::to_string(kRestMilliseconds) + " ms");
    run.settle(kRestMilliseconds);
    if (!run.alive()) {
        fail(run, "network-rest: the app ended while the Network page sat at rest");
        return;
    }
    const auto after = run.screen();
    if (after && after->of(QStringLiteral("vantry::LiveDot")).empty()) {
        fail(run, "network-rest: the live dot left the Network page while it sat at rest");
    }
    run.shoot(scheme + "/network-rest.png");
}

const LiveVisitRegistration registration({"network-rest", {}, networkAtRest, true});

}  // namespace
}  // namespace vantry::live
