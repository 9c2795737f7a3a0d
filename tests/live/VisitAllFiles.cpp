// All Files as a person browses it: a question ticked in the rail, then
// each of the four views; and the own documents, looked through. Fails when
// a view does not show, when the list stays as it was though the tick
// changed what the page counts, and on any text the app painted cut with no
// cut declared; every view is kept as a screenshot.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <QImage>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>

namespace vantry::live {

namespace {

namespace fs = std::filesystem;

// A file of `bytes` whose access time is `openedDaysAgo` days back, later
// than its modification two years back (opened), or none (never opened).
void writeFile(const fs::path& path, std::size_t bytes, std::optional<int> openedDaysAgo) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'v');
    const auto now = std::chrono::system_clock::now();
    const auto seconds = [](auto when) {
        return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    };
    const long written = seconds(now - std::chrono::days(730));
    const long opened = openedDaysAgo ? seconds(now - std::chrono::days(*openedDaysAgo)) : written;
    const timespec times[2] = {{opened, 0}, {written, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        writeFile(home / "Downloads/old-installer.iso", 3'000'000, std::nullopt);
        writeFile(home / "Downloads/holiday-notes.txt", 40'000, 2);
        writeFile(home / "Documents/report-draft.txt", 2'000'000, 3);
        writeFile(home / "Documents/report-final.txt", 2'100'000, 1);
    });
}

// The page's subtitle (what it counts) as drawn now.
QString subtitle(const ScreenMap& map) {
    for (const MappedWidget& widget : map.widgets)
        if (widget.name == QStringLiteral("subtitle")) return widget.text;
    return {};
}

// The largest browser presentation on screen: the list, the grid, the columns or the gallery.
std::optional<QRect> presentation(const ScreenMap& map, const QString& className) {
    std::optional<QRect> found;
    for (const MappedWidget* widget : map.of(className))
        if (!found || widget->rect.width() * widget->rect.height() > found->width() * found->height())
            found = widget->rect;
    return found;
}

void fail(LiveRun& run, const std::string& what) {
    run.report().fail({run.run(), "step", what, 1, run.ring().last(), {}});
}

// What a person could click now, for a failure that says it is not there.
std::string offered(LiveRun& run) {
    QStringList shown;
    if (const auto map = run.screen())
        for (const MappedWidget& widget : map->widgets)
            if (widget.enabled && !widget.rect.isEmpty() && (widget.isButton() || widget.role == QLatin1String("checkbox")))
                shown << widget.label();
    shown.removeDuplicates();
    return shown.join(QStringLiteral(", ")).toStdString();
}

// Explore after a look through the disk: "Scan /" pressed when the page
// offers it, then the home after the scan (its "Browse" opens All Files)
// waited for.
bool scanned(LiveRun& run) {
    const auto shows = [&run](const QString& label) {
        const auto map = run.screen();
        return map && std::any_of(map->widgets.begin(), map->widgets.end(),
                                  [&](const MappedWidget& widget) { return widget.label() == label; });
    };
    if (shows(QStringLiteral("Browse"))) return true;
    if (!steps::clickLabelled(run, QStringLiteral("Scan /"))) return false;
    for (int second = 0; second < 30; ++second) {
        run.settle(1000);
        if (shows(QStringLiteral("Browse"))) return true;
    }
    return false;
}

// Clicks the first enabled widget whose label starts with `start` (a rail
// row reads its question, then its size and count).
bool clickStartingWith(LiveRun& run, const QString& start) {
    const auto map = run.screen();
    if (!map) return false;
    for (const MappedWidget& widget : map->widgets) {
        if (!widget.enabled || widget.rect.isEmpty() || !widget.label().startsWith(start)) continue;
        run.click(widget);
        return true;
    }
    return false;
}

void allFiles(LiveRun& run, const std::string& scheme, std::set<QString>& known) {
    if (!scanned(run) || !steps::clickLabelled(run, QStringLiteral("Browse"))) {
        fail(run, "no \"Browse\" to All Files on the Explore page after a scan, among " + offered(run));
        run.shoot(scheme + "/all-files/explore.png");
        return;
    }
    run.settle(1800);
    steps::clickLabelled(run, QStringLiteral("List"));
    run.settle(900);
    auto before = run.screen();
    if (!before) return;
    const QString countedBefore = subtitle(*before);
    const std::optional<QRect> list = presentation(*before, QStringLiteral("vantry::DiskFileList"));
    const QImage listBefore = list ? run.x().screenshot().copy(*list) : QImage();
    if (!clickStartingWith(run, QStringLiteral("Never opened"))) {
        fail(run, "All Files' rail offers no \"Never opened\" to tick, among " + offered(run));
        run.shoot(scheme + "/all-files/no-question.png");
        return;
    }
    run.settle(1800);
    run.shoot(scheme + "/all-files/ticked-list.png");
    auto after = run.screen();
    if (after && list && subtitle(*after) != countedBefore && run.x().screenshot().copy(*list) == listBefore)
        fail(run, "All Files as a list still shows its rows from before \"Never opened\" was ticked (the page now says \"" +
                      subtitle(*after).toStdString() + "\")");
    steps::reportMisfits(run, "All Files as a list, a question ticked", known);

    const struct {
        const char* label;
        const char* className;
    } views[] = {{"Icons", "vantry::DiskFileGrid"},
                 {"Columns", "vantry::DiskFileColumns"},
                 {"Gallery", "vantry::DiskFileGallery"},
                 {"List", "vantry::DiskFileList"}};
    for (const auto& view : views) {
        if (!steps::clickLabelled(run, QString::fromLatin1(view.label))) {
            fail(run, std::string("All Files offers no \"") + view.label + "\" view");
            continue;
        }
        run.settle(1200);
        run.shoot(scheme + "/all-files/ticked-" + slug(QString::fromLatin1(view.label)) + ".png");
        const auto map = run.screen();
        // The columns' panes are lists of their own, which the map names.
        const bool shown = map && (presentation(*map, QString::fromLatin1(view.className)) ||
                                   (std::string(view.label) == "Columns" && presentation(*map, QStringLiteral("QListWidget"))));
        if (map && !shown) {
            QStringList classes;
            for (const MappedWidget& widget : map->widgets) classes << widget.className;
            classes.removeDuplicates();
            fail(run, std::string("All Files as ") + view.label + " shows no " + view.className + " (on screen: " +
                          classes.join(QStringLiteral(", ")).toStdString() + ")");
        }
        steps::reportMisfits(run, std::string("All Files as ") + view.label + ", a question ticked", known);
    }
    // The tick taken back, so the next scheme starts where this one did.
    clickStartingWith(run, QStringLiteral("Never opened"));
    run.settle(900);
    steps::clickLabelled(run, QStringLiteral("Back to /"));
    run.settle(900);
}

void ownDocuments(LiveRun& run, const std::string& scheme, std::set<QString>& known) {
    const auto map = run.screen();
    const MappedWidget* documents = nullptr;
    if (map)
        for (const MappedWidget& widget : map->widgets)
            if (widget.enabled && widget.label().startsWith(QStringLiteral("Documents")))
                documents = &widget;
    if (!documents) {
        fail(run, "the Explore home after a scan offers no \"Documents\" though the home holds two, among " +
                      offered(run));
        run.shoot(scheme + "/all-files/no-documents.png");
        return;
    }
    run.click(*documents);
    run.settle(1200);
    run.shoot(scheme + "/all-files/own-documents.png");
    steps::reportMisfits(run, "own documents", known);
    if (steps::clickLabelled(run, QStringLiteral("Look Through Documents"))) {
        run.settle(2500);
        run.shoot(scheme + "/all-files/own-documents-looked.png");
        steps::reportMisfits(run, "own documents, looked through", known);
    }
    steps::clickLabelled(run, QStringLiteral("Back to /"));
    run.settle(600);
}

void steps(LiveRun& run, const std::string& scheme) {
    std::set<QString> known;
    if (!run.openPage(QStringLiteral("Explore"))) {
        fail(run, "no Explore row in the sidebar");
        return;
    }
    run.settle(900);
    allFiles(run, scheme, known);
    ownDocuments(run, scheme, known);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"all-files", prepare, steps, true}};

}  // namespace

}  // namespace vantry::live
