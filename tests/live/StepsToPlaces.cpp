// The roads to places a person reaches in more than one click: Ask from the
// Overview, All Files through a scan, Clean's review after its look.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"

#include <QDeadlineTimer>

#include <functional>
#include <optional>

namespace vantry::live::steps {

// Reaches Ask through the first sidebar row, then judges by the page the screen map reports and
// not by the press alone: a button that leads elsewhere fails, with the page it opened named.
bool openAsk(LiveRun& run) {
    const std::vector<QString> pages = run.pages();
    if (!run.need(!pages.empty(), "no sidebar rows on screen, so no Overview to reach Ask from")) return false;
    if (!run.openPage(pages.front())) return false;
    run.settle(700);
    if (!run.press(QStringLiteral("Ask Vantry"))) return false;
    run.settle(900);
    const auto map = run.screen();
    return map && run.need(map->page == QStringLiteral("Ask Vantry"),
                           "\"Ask Vantry\" on " + pages.front().toStdString() + " opened \"" + map->page.toStdString() +
                               "\", not Ask");
}

bool openAllFiles(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Explore"))) return false;
    run.settle(900);
    // Reads the screen anew at each call, so the wait below sees the scan's progress; a screen
    // that can't be read counts as not showing the name.
    const auto shows = [&run](const QString& name) {
        const auto map = run.screen();
        return map && map->named(name);
    };
    // The home after a scan offers "Browse"; before one, the stage scans.
    if (!shows(QStringLiteral("Browse"))) {
        if (!run.press(QStringLiteral("Scan /"))) return false;
        // The wait ends on "Browse", on the limit or when the app is gone. None of these returns
        // here: the press that follows decides whether the road was open.
        QDeadlineTimer limit(run.session().scaled(30000));
        while (!limit.hasExpired() && run.alive() && !shows(QStringLiteral("Browse"))) run.settle(1000);
    }
    if (!run.press(QStringLiteral("Browse"))) return false;
    run.settle(1800);
    return true;
}

// The widget returned points into the caller's `map`, so it holds only until `map` is assigned
// again or goes. Each turn looks first and scrolls after, so a widget already in view is found
// without moving the page. Its centre must lie inside the main window: one laid out below the edge
// would take a click outside it.
const MappedWidget* scrollTo(LiveRun& run, std::optional<ScreenMap>& map,
                             const std::function<bool(const MappedWidget&)>& match, int notches) {
    for (int notch = 0; notch < notches && run.alive(); ++notch) {
        map = run.screen();
        if (!map) return nullptr;
        const MappedWindow* window = map->mainWindow();
        if (!window) return nullptr;
        for (const auto& widget : map->widgets)
            if (widget.window == window->index && widget.enabled && match(widget) &&
                window->rect.contains(widget.centre()))
                return &widget;
        run.clickAt(window->rect.center(), "scroll down", 20, 5);
        run.settle(300);
    }
    // Null still leaves the caller the screen as it stands after the last scroll.
    map = run.screen();
    return nullptr;
}

// Works on the page already open, which must be Clean. "Look Again" is the sign of a finished
// review, both before the look and after it.
bool cleanReview(LiveRun& run, int waitMilliseconds) {
    const auto map = run.screen();
    if (!map) return false;
    // A look that ran at launch leaves its review; else the page offers one.
    if (!map->named(QStringLiteral("Look Again")) && !run.press(QStringLiteral("Look Around"))) return false;
    QDeadlineTimer limit(run.session().scaled(waitMilliseconds));
    for (;;) {
        const auto now = run.screen();
        if (!now) return false;
        if (now->named(QStringLiteral("Look Again"))) return true;
        // Asked after the screen is read, so a review that appears during the last pause still
        // counts.
        if (limit.hasExpired() || !run.alive()) break;
        run.settle(500);
    }
    return run.need(false, "Clean's look did not reach its review within " + std::to_string(waitMilliseconds / 1000) + " s");
}

}  // namespace vantry::live::steps
