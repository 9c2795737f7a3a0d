// The welcome a first start shows, stepped through by the arrow keys: Right
// moves to the next page and Left back, with nothing clicked first (the page,
// not a focused control, takes the arrows). The visit starts the app again
// over a home that has never seen the welcome. Fails when an arrow leaves the
// page where it was, when the welcome is not there, and on any text the app
// painted cut with no cut declared; each page is kept as a screenshot.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <QRegularExpression>

#include <optional>
#include <set>

namespace vantry::live {

namespace {

// The welcome's step (from its dots: "Step n of m") as n and m.
std::optional<std::pair<int, int>> step(LiveRun& run) {
    const auto map = run.screen();
    if (!map) return std::nullopt;
    static const QRegularExpression pattern(QStringLiteral("^Step (\\d+) of (\\d+)$"));
    for (const MappedWidget* dots : map->of(QStringLiteral("vantry::OnboardingStepDots"))) {
        const auto match = pattern.match(dots->accessible);
        if (match.hasMatch()) return std::pair{match.captured(1).toInt(), match.captured(2).toInt()};
    }
    return std::nullopt;
}

void fail(LiveRun& run, const std::string& what) {
    run.report().fail({run.run(), "step", what, 1, run.ring().last(), {}});
}

// Presses the arrow and reads the step it leads to.
std::optional<std::pair<int, int>> press(LiveRun& run, std::uint32_t arrow, const std::string& name) {
    run.key(arrow, name);
    run.settle(900);
    return step(run);
}

void steps(LiveRun& run, const std::string& scheme) {
    LiveFixture firstStart = LiveFixture::standard();
    firstStart.preferences.erase("vantry.onboarded");
    run.end();
    if (!run.begin("visit onboarding (" + scheme + ")", firstStart)) return;
    run.settle(2000);
    std::set<QString> known;
    const auto first = step(run);
    if (!first) {
        fail(run, "a first start shows no welcome (no step dots on screen)");
        run.shoot(scheme + "/onboarding/no-welcome.png");
        return;
    }
    run.shoot(scheme + "/onboarding/step-" + std::to_string(first->first) + ".png");
    steps::reportMisfits(run, "the welcome, step " + std::to_string(first->first), known);
    // Right through every page, then Left back to the first.
    int at = first->first;
    const int count = first->second;
    while (at < count) {
        const auto next = press(run, keysym::right, "Right");
        if (!next || next->first != at + 1) {
            fail(run, "Right on the welcome's step " + std::to_string(at) + " of " + std::to_string(count) +
                          " led to " + (next ? "step " + std::to_string(next->first) : std::string("no welcome")));
            return;
        }
        at = next->first;
        run.shoot(scheme + "/onboarding/step-" + std::to_string(at) + ".png");
        steps::reportMisfits(run, "the welcome, step " + std::to_string(at), known);
    }
    if (const auto past = press(run, keysym::right, "Right on the last page"); !past || past->first != count)
        fail(run, "Right on the welcome's last page left it");
    while (at > 1) {
        const auto back = press(run, keysym::left, "Left");
        if (!back || back->first != at - 1) {
            fail(run, "Left on the welcome's step " + std::to_string(at) + " led to " +
                          (back ? "step " + std::to_string(back->first) : std::string("no welcome")));
            return;
        }
        at = back->first;
    }
}

const LiveVisitRegistration registration{LiveVisit{"onboarding", {}, steps, true}};

}  // namespace

}  // namespace vantry::live
