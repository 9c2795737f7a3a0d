// The status panel on a desktop with no tray: a person opens it from the
// desktop entry's "Status Panel" action (a second launch with
// vantry://panel), looks at its cards once their readings land, and presses
// each card in turn and the health score, whose breakdown Escape closes;
// then, on the Overview, opens each card's sheet.
#include "live/LiveReport.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>

namespace vantry::live {
namespace {

void fail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "visit", "popover: " + detail, 1, run.ring().last(), {}});
}

void launchWith(LiveRun& run, const QString& address) {
    if (const std::string problem = visitReading::launchWith(run, address); !problem.empty()) fail(run, problem);
}

const MappedWindow* popoverOf(const ScreenMap& map) {
    for (const auto& window : map.windows)
        if (window.className == "vantry::PopoverWindow") return &window;
    return nullptr;
}

std::vector<const MappedWidget*> inWindow(const ScreenMap& map, const QString& className, int window) {
    std::vector<const MappedWidget*> found;
    for (const MappedWidget* widget : map.of(className))
        if (widget->window == window) found.push_back(widget);
    return found;
}

// Opens the panel and lets its cards' readings land; its map, or nothing.
std::optional<ScreenMap> openPanel(LiveRun& run) {
    launchWith(run, QStringLiteral("vantry://panel"));
    QDeadlineTimer limit(run.session().scaled(8000));
    std::optional<ScreenMap> map;
    while (!limit.hasExpired() && run.alive()) {
        run.settle(400);
        map = run.screen();
        if (!map) return std::nullopt;
        const MappedWindow* popover = popoverOf(*map);
        if (popover && !inWindow(*map, "vantry::PopoverWidgetCard", popover->index).empty()) {
            run.settle(1000);
            return run.screen();
        }
    }
    if (!map || !popoverOf(*map)) fail(run, "Status Panel from the desktop entry opened no panel");
    else fail(run, "the panel shows no cards");
    return std::nullopt;
}

const MappedWindow* windowOf(const ScreenMap& map, const QString& className) {
    for (const auto& window : map.windows)
        if (window.className == className) return &window;
    return nullptr;
}

// The health score in the panel's top bar opens its breakdown beside it;
// Escape closes the breakdown and leaves the panel.
void healthBreakdown(LiveRun& run, const std::string& scheme) {
    QDeadlineTimer limit(run.session().scaled(6000));
    std::optional<ScreenMap> map;
    const MappedWidget* score = nullptr;
    while (!limit.hasExpired() && run.alive()) {
        map = run.screen();
        if (!map) return;
        const MappedWindow* popover = popoverOf(*map);
        if (!popover) return fail(run, "the panel closed before its health score stood");
        const auto found = inWindow(*map, "vantry::HealthScoreButton", popover->index);
        if (!found.empty()) {
            score = found.front();
            break;
        }
        run.settle(400);
    }
    if (!score) return fail(run, "the panel shows no health score once vitals are sampled");
    run.click(*score);
    run.settle(700);
    map = run.screen();
    if (!map) return;
    const MappedWindow* panel = windowOf(*map, "vantry::HealthBreakdownPanel");
    if (!panel) return fail(run, "pressing the health score opened no breakdown");
    if (map->of("vantry::HealthBreakdownView").empty()) fail(run, "the breakdown panel holds no breakdown");
    run.shoot(scheme + "/popover-health.png");
    run.key(keysym::escape, "Escape");
    run.settle(500);
    map = run.screen();
    if (!map) return;
    if (windowOf(*map, "vantry::HealthBreakdownPanel")) fail(run, "Escape left the health breakdown open");
    if (!popoverOf(*map)) fail(run, "Escape on the health breakdown closed the panel too");
}

void popoverVisit(LiveRun& run, const std::string& scheme) {
    auto map = openPanel(run);
    if (!map) return;
    run.shoot(scheme + "/popover.png");
    healthBreakdown(run, scheme);
    if (!(map = run.screen()) || !popoverOf(*map)) {
        if (!(map = openPanel(run))) return;
    }
    const MappedWindow* popover = popoverOf(*map);
    if (!popover) return;
    const auto cards = inWindow(*map, "vantry::PopoverWidgetCard", popover->index);
    std::vector<QString> labels;
    for (const MappedWidget* card : cards) labels.push_back(card->label());
    // Each card pressed in turn, the panel opened again for the next.
    for (std::size_t i = 0; i < labels.size() && run.alive(); ++i) {
        if (i > 0 && !(map = openPanel(run))) return;
        const MappedWindow* shown = popoverOf(*map);
        if (!shown) return;
        const MappedWidget* card = nullptr;
        for (const MappedWidget* each : inWindow(*map, "vantry::PopoverWidgetCard", shown->index))
            if (each->label() == labels[i]) card = each;
        if (!card) continue;  // the board packed it away as readings changed
        run.click(*card);
        run.settle(900);
        run.shoot(scheme + "/popover-card-" + slug(labels[i]) + ".png");
        auto after = run.screen();
        // Restart asks first, in the panel.
        if (after && labels[i] == QStringLiteral("Restart") && after->of("vantry::ConfirmationDialog").empty())
            fail(run, "the Restart card asked nothing before a restart");
        // A question first, then the panel: Escape until it is gone.
        for (int escapes = 0; escapes < 3 && after && popoverOf(*after); ++escapes) {
            run.key(keysym::escape, "Escape");
            run.settle(400);
            after = run.screen();
        }
    }

    // The Overview's cards, each opening its sheet over the page.
    if (!run.openPage(QStringLiteral("Overview"))) return;
    // The cards land with the page's first readings, later on a busy machine.
    run.settle(800);
    map = run.screen();
    QDeadlineTimer limit(run.session().scaled(8000));
    while (map && map->of("vantry::BentoCardCell").empty() && !limit.hasExpired() && run.alive()) {
        run.settle(400);
        map = run.screen();
    }
    if (!map) return;
    std::vector<QString> cells;
    for (const MappedWidget* cell : map->of("vantry::BentoCardCell"))
        if (std::find(cells.begin(), cells.end(), cell->label()) == cells.end()) cells.push_back(cell->label());
    std::set<QString> opened;
    for (const QString& label : cells) {
        if (!run.alive()) return;
        const MappedWidget* cell = nullptr;
        for (const MappedWidget* each : map->of("vantry::BentoCardCell"))
            if (each->label() == label) cell = each;
        if (!cell) continue;
        opened.insert(label);
        const QString before = map->surfaces();
        run.click(*cell);
        run.settle(900);
        auto after = run.screen();
        if (!after) return;
        if (after->surfaces() != before) {
            run.shoot(scheme + "/overview-card-" + slug(label) + ".png");
            run.key(keysym::escape, "Escape");
            run.settle(500);
        }
        // A card that leads to a page: back to the Overview for the next.
        if (!run.openPage(QStringLiteral("Overview"))) return;
        run.settle(500);
        map = run.screen();
        if (!map) return;
    }
    if (opened.empty()) fail(run, "the Overview shows no cards");
}

const LiveVisitRegistration registration({"popover", {}, popoverVisit, true});

}  // namespace
}  // namespace vantry::live
