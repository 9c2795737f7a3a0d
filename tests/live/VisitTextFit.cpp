// Texts fit on a real display: Overview with the window at 1080 and 1440 px
// wide, All Files in each of its views, Running now in a narrow window
// (small tiles), and at 1440 and 920 px Clean's about sheet and (two visits
// of their own) every sheet the Overview's cards open. After each view the app's probe tells which
// texts it painted cut where no cut is declared, or taller than their boxes;
// each is a failure, and every view is kept as a screenshot.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/UserApps.h"
#include "live/XDriver.h"

#include <algorithm>
#include <optional>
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
        // The turn is an animation: on a loaded machine it may take a few
        // readings of the map before the back shows.
        bool turned = false;
        for (int look = 0; look < 8 && !turned; ++look) {
            run.settle(look == 0 ? 900 : 400);
            const auto map = run.screen();
            turned = map && !map->of(QStringLiteral("vantry::AppTileBack")).empty();
        }
        if (!turned) run.fail("the tile \"" + tiles[index].label().toStdString() + "\" did not turn on a click");
        run.shoot(scheme + "/fit/running-small-tile-turned-" + std::to_string(index + 1) + ".png");
        steps::reportMisfits(run, "Running now, a small tile turned", known);
        run.key(0xff1b, "Escape");
        run.settle(600);
    }
}

// Opens what `opener` stands for; when a sheet or panel came up, reads its
// texts, keeps it as a screenshot and closes it with Escape. False when
// nothing opened.
bool sheetFits(LiveRun& run, const ScreenMap& before, const MappedWidget& opener, const std::string& sheet,
               const std::string& shot, std::set<QString>& known) {
    run.click(opener);
    run.settle(1000);
    const auto after = run.screen();
    if (!after || after->surfaces() == before.surfaces()) return false;
    run.shoot(shot);
    steps::reportMisfits(run, sheet, known);
    run.key(0xff1b, "Escape");
    run.settle(600);
    return true;
}

// How far the wheel goes down the Overview: a narrow window stacks its
// cards in one tall column.
constexpr int kOverviewNotches = 40;

// Where the Overview's cards stand now, to tell when the wheel moved nothing.
QString cardPlaces(const ScreenMap& map) {
    QString places;
    for (const MappedWidget* cell : map.of(QStringLiteral("vantry::BentoCardCell")))
        places += cell->label() + QString::number(cell->rect.top()) + ';';
    return places;
}

// The wheel turned up over the main window, a few notches at a time, until
// the page stops moving at its top.
void scrollToTop(LiveRun& run) {
    QString before;
    for (int notch = 0; notch < kOverviewNotches && run.alive(); notch += 5) {
        const auto map = run.screen();
        const MappedWindow* window = map ? map->mainWindow() : nullptr;
        if (!window) return;
        const QString places = cardPlaces(*map);
        if (notch > 0 && places == before) return;
        before = places;
        for (int step = 0; step < 5; ++step) run.clickAt(window->rect.center(), "scroll up", 20, 4);
        run.settle(250);
    }
}

// The labels of the Overview's cards, read while the page scrolls down to
// its foot (the map holds what is on screen).
std::vector<QString> overviewCards(LiveRun& run) {
    std::vector<QString> labels;
    scrollToTop(run);
    QString before;
    for (int notch = 0; notch < kOverviewNotches && run.alive(); ++notch) {
        const auto map = run.screen();
        const MappedWindow* window = map ? map->mainWindow() : nullptr;
        if (!window) break;
        const QString seen = cardPlaces(*map);
        for (const MappedWidget* cell : map->of(QStringLiteral("vantry::BentoCardCell")))
            if (window->rect.contains(cell->centre()) && std::find(labels.begin(), labels.end(), cell->label()) == labels.end())
                labels.push_back(cell->label());
        // The wheel moved nothing: the foot of the page.
        if (notch > 0 && seen == before) break;
        before = seen;
        run.clickAt(window->rect.center(), "scroll down", 20, 5);
        run.settle(300);
    }
    return labels;
}

// Each card of the Overview opened in turn, scrolled into view first; a
// card that leads to a page is left for the next by opening the Overview
// again.
void overviewSheets(LiveRun& run, const std::string& scheme, int width, std::set<QString>& known) {
    if (!run.openPage(QStringLiteral("Overview"))) return;
    run.settle(1200);
    const std::vector<QString> labels = overviewCards(run);
    if (!run.need(!labels.empty(), "the Overview shows no cards to open at " + std::to_string(width) + " px")) return;
    const std::string at = " at " + std::to_string(width) + " px";
    int opened = 0;
    std::optional<ScreenMap> map;
    for (const QString& label : labels) {
        if (!run.alive() || !run.openPage(QStringLiteral("Overview"))) return;
        run.settle(500);
        scrollToTop(run);
        const MappedWidget* cell = steps::scrollTo(
            run, map,
            [&label](const MappedWidget& w) {
                return w.className == QLatin1String("vantry::BentoCardCell") && w.label() == label;
            },
            kOverviewNotches);
        if (!cell) continue;  // the board packed it away as readings changed
        if (sheetFits(run, *map, *cell, "the Overview's " + label.toStdString() + " sheet" + at,
                      scheme + "/fit/sheet-" + slug(label) + "-" + std::to_string(width) + ".png", known))
            ++opened;
    }
    run.need(opened > 0, "none of the Overview's cards opened a sheet" + at);
}

// Clean's about sheet for the first section of its review.
void cleanAboutFits(LiveRun& run, const std::string& scheme, int width, std::set<QString>& known) {
    if (!run.openPage(QStringLiteral("Clean"))) return;
    run.settle(800);
    // The section's ⓘ is kept from screen readers, so found by what it shows.
    const auto isAbout = [](const MappedWidget& w) { return w.label() == QLatin1String("About this"); };
    auto map = run.screen();
    if (!map) return;
    const auto shown = std::find_if(map->widgets.begin(), map->widgets.end(), isAbout);
    // A review already on screen is read as it stands; else a look is made.
    if (shown == map->widgets.end() && !steps::cleanReview(run, 8000)) return;
    const MappedWidget* about = steps::scrollTo(run, map, isAbout);
    if (!run.need(about != nullptr, "Clean's review offers no \"About this\" at " + std::to_string(width) + " px"))
        return;
    run.need(sheetFits(run, *map, *about, "Clean's about sheet at " + std::to_string(width) + " px",
                       scheme + "/fit/clean-about-" + std::to_string(width) + ".png", known),
             "\"About this\" on Clean opened no sheet");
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
    for (const int width : {1440, 920}) {
        if (!resizeWindow(run, width)) return;
        cleanAboutFits(run, scheme, width, known);
    }
    resizeWindow(run, 1440);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

// Every sheet the Overview's cards open, at one width: the longest part of
// the texts' visit, so a visit of its own in a lane of its own.
void sheetsAt(LiveRun& run, const std::string& scheme, int width) {
    std::set<QString> known;
    steps::reportMisfits(run, "before the visit", known);
    if (!resizeWindow(run, width)) return;
    overviewSheets(run, scheme, width, known);
    resizeWindow(run, 1440);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"text-fit", userApps::prepare, steps, true}};
// After the texts' visit, in the order a lane keeps: the Overview's Trash
// card leaves Clean showing the Trash alone.
const LiveVisitRegistration wideSheets{
    LiveVisit{"sheets-fit-1440", userApps::prepare, [](LiveRun& run, const std::string& scheme) { sheetsAt(run, scheme, 1440); }, true}};
const LiveVisitRegistration narrowSheets{
    LiveVisit{"sheets-fit-920", userApps::prepare, [](LiveRun& run, const std::string& scheme) { sheetsAt(run, scheme, 920); }, true}};

}  // namespace

}  // namespace vantry::live
