// Texts fit on a real display: Overview with the window at 1080 and 1440 px
// wide, All Files in each of its views, and Running now in a narrow window
// (small tiles). After each view the app's probe tells which texts it
// painted cut where no cut is declared, or taller than their boxes; each is
// a failure, and every view is kept as a screenshot.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/UserApps.h"
#include "live/XDriver.h"

#include <algorithm>
#include <set>
#include <vector>

namespace vantry::live {

namespace {

constexpr int kHeight = 820;

bool resizeWindow(LiveRun& run, int width) {
    return run.need(run.resizeMainWindow(width, kHeight), "no main window to make " + std::to_string(width) + " px wide");
}

// The two smallest tiles turned in turn: the back of each shows, its texts
// fit, and Escape turns it back.
void turnSmallTiles(LiveRun& run, const std::string& scheme, std::set<QString>& known) {
    const auto map = run.screen();
    if (!map) return;
    std::vector<MappedWidget> tiles;
    for (const MappedWidget* tile : map->of(QStringLiteral("vantry::AppTileCard")))
        if (!tile->rect.isEmpty()) tiles.push_back(*tile);
    std::sort(tiles.begin(), tiles.end(), [](const MappedWidget& a, const MappedWidget& b) {
        return a.rect.width() * a.rect.height() < b.rect.width() * b.rect.height();
    });
    if (!run.need(tiles.size() >= 2, std::to_string(tiles.size()) + " tiles on Running now, no two small ones to turn"))
        return;
    for (int index = 0; index < 2; ++index) {
        run.click(tiles[index]);
        run.settle(900);
        const auto turned = run.screen();
        if (turned && turned->of(QStringLiteral("vantry::AppTileBack")).empty())
            run.fail("the tile \"" + tiles[index].label().toStdString() + "\" did not turn on a click");
        run.shoot(scheme + "/fit/running-small-tile-turned-" + std::to_string(index + 1) + ".png");
        steps::reportMisfits(run, "Running now, a small tile turned", known);
        run.key(0xff1b, "Escape");
        run.settle(600);
    }
}

void steps(LiveRun& run, const std::string& scheme) {
    std::set<QString> known;
    steps::reportMisfits(run, "before the visit", known);
    for (const int width : {1080, 1440}) {
        if (!resizeWindow(run, width)) return;
        if (!run.openPage(QStringLiteral("Overview"))) return;
        run.settle(1500);
        run.shoot(scheme + "/fit/overview-" + std::to_string(width) + ".png");
        steps::reportMisfits(run, "Overview at " + std::to_string(width) + " px", known);
    }
    if (steps::openAllFiles(run)) {
        for (const char* view : {"List", "Icons", "Columns", "Gallery"}) {
            if (!run.press(QString::fromLatin1(view))) continue;
            run.settle(1000);
            run.shoot(scheme + "/fit/all-files-" + slug(QString::fromLatin1(view)) + ".png");
            steps::reportMisfits(run, std::string("All Files as ") + view, known);
        }
        if (run.press(QStringLiteral("Back to /"))) run.settle(600);
    }
    // A narrow window packs the running apps into small tiles.
    const userApps::Running apps(run);
    if (apps.started() && resizeWindow(run, 1000) && run.openPage(QStringLiteral("Running now"))) {
        run.key(0x72, "Ctrl+R", {keysym::control});
        run.settle(2500);
        run.shoot(scheme + "/fit/running-small-tiles.png");
        steps::reportMisfits(run, "Running now at 1000 px", known);
        turnSmallTiles(run, scheme, known);
    }
    resizeWindow(run, 1440);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"text-fit", userApps::prepare, steps, true}};

}  // namespace

}  // namespace vantry::live
