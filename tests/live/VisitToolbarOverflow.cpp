// The toolbars at the window's least width: Installed and Updates, with the
// window made as narrow as the window manager lets it. No text may be cut
// where no cut is declared; where a toolbar has sent controls to its "More"
// menu, the menu opens on a click, is kept as a screenshot and Escape
// closes it.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <cstdio>
#include <set>

namespace vantry::live {

namespace {

// Narrower than the window allows, so it stops at its least width.
constexpr int kNarrower = 600;
constexpr int kHeight = 820;
constexpr int kWide = 1440;

bool resizeWindow(LiveRun& run, int width) {
    return run.need(run.resizeMainWindow(width, kHeight), "no main window to make " + std::to_string(width) + " px wide");
}

void openMore(LiveRun& run, const std::string& scheme, const std::string& name) {
    const auto map = run.screen();
    if (!map) return;
    const auto buttons = map->of(QStringLiteral("vantry::ToolbarMoreButton"));
    const MappedWidget* more = nullptr;
    for (const MappedWidget* button : buttons)
        if (!button->rect.isEmpty()) more = button;
    if (!more) {
        std::printf("live: toolbar-overflow: %s holds every control at the least width\n", name.c_str());
        return;
    }
    const QString before = map->surfaces();
    run.click(*more);
    run.settle(700);
    const auto opened = run.screen();
    if (!opened || opened->surfaces() == before) run.fail("the toolbar's More button on " + name + " opened no menu");
    run.shoot(scheme + "/toolbar/" + name + "-more.png");
    run.key(0xff1b, "Escape");
    run.settle(400);
}

void steps(LiveRun& run, const std::string& scheme) {
    std::set<QString> known;
    if (!resizeWindow(run, kNarrower)) return;
    for (const char* page : {"Installed", "Updates"}) {
        if (!run.openPage(QString::fromUtf8(page))) continue;
        run.settle(1500);
        const std::string name = slug(QString::fromUtf8(page));
        run.shoot(scheme + "/toolbar/" + name + "-least-width.png");
        steps::reportMisfits(run, std::string(page) + " at the least width", known);
        openMore(run, scheme, name);
    }
    resizeWindow(run, kWide);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"toolbar-overflow", [](LiveFixture&) {}, steps, true}};

}  // namespace

}  // namespace vantry::live
