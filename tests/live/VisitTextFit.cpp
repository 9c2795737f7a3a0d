// Texts fit on a real display: Overview with the window at 1080 and 1440 px
// wide, All Files in each of its views, and Running now in a narrow window
// (small tiles). After each view the app's probe tells which texts it
// painted cut where no cut is declared, or taller than their boxes; each is
// a failure, and every view is kept as a screenshot.
#include "live/LiveRun.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <set>

namespace vantry::live {

namespace {

constexpr int kHeight = 820;

// Fails once for each misfit not reported before in this scheme.
void reportMisfits(LiveRun& run, const std::string& view, std::set<QString>& known) {
    const auto map = run.screen();
    if (!map) return;
    for (const MappedMisfit& misfit : map->textMisfits) {
        if (!known.insert(misfit.where + '\n' + misfit.text).second) continue;
        const QString what = misfit.taller ? QStringLiteral("is taller than its box")
                                           : QStringLiteral("was cut to \"%1\" with no cut declared").arg(misfit.shown);
        run.report().fail({run.run(), "fit",
                           view + ": " + misfit.where.toStdString() + " \"" + misfit.text.toStdString() + "\" " +
                               what.toStdString(),
                           1, run.ring().last(), {}});
    }
}

bool resizeWindow(LiveRun& run, int width) {
    const auto map = run.screen();
    const MappedWindow* window = map ? map->mainWindow() : nullptr;
    if (!window) return false;
    run.ring().add("resize the window to " + std::to_string(width) + " px");
    run.x().resize(window->xid, QSize(width, kHeight));
    run.settle(800);
    return true;
}

// Clicks the first shown widget whose label reads `label`.
bool clickLabelled(LiveRun& run, const QString& label) {
    const auto map = run.screen();
    if (!map) return false;
    for (const MappedWidget& widget : map->widgets) {
        if (widget.label() != label || !widget.enabled || widget.rect.isEmpty()) continue;
        run.click(widget);
        return true;
    }
    return false;
}

void steps(LiveRun& run, const std::string& scheme) {
    std::set<QString> known;
    reportMisfits(run, "before the visit", known);
    for (const int width : {1080, 1440}) {
        if (!resizeWindow(run, width)) return;
        if (!run.openPage(QStringLiteral("Overview"))) {
            run.report().fail({run.run(), "step", "no Overview row in the sidebar", 1, run.ring().last(), {}});
            return;
        }
        run.settle(1500);
        run.shoot(scheme + "/fit/overview-" + std::to_string(width) + ".png");
        reportMisfits(run, "Overview at " + std::to_string(width) + " px", known);
    }
    if (run.openPage(QStringLiteral("Explore"))) {
        run.settle(800);
        if (clickLabelled(run, QStringLiteral("All Files"))) {
            run.settle(1500);
            for (const char* view : {"List", "Icons", "Columns", "Gallery"}) {
                if (!clickLabelled(run, QString::fromLatin1(view))) continue;
                run.settle(1000);
                run.shoot(scheme + "/fit/all-files-" + slug(QString::fromLatin1(view)) + ".png");
                reportMisfits(run, std::string("All Files as ") + view, known);
            }
            run.key(0xff1b, "Escape");
        }
    }
    // A narrow window packs the running apps into small tiles.
    if (resizeWindow(run, 1000) && run.openPage(QStringLiteral("Running now"))) {
        run.settle(1500);
        run.shoot(scheme + "/fit/running-small-tiles.png");
        reportMisfits(run, "Running now at 1000 px", known);
    }
    resizeWindow(run, 1440);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"text-fit", [](LiveFixture&) {}, steps, true}};

}  // namespace

}  // namespace vantry::live
