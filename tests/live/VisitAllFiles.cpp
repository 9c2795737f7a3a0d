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

// Presses the first control whose accessible name starts with `start` (a
// rail row reads its question, then its size and count).
bool clickStartingWith(LiveRun& run, const QString& start) {
    const auto map = run.screen();
    if (!map) return false;
    for (const MappedWidget& widget : map->widgets) {
        if (!widget.enabled || !widget.pressable || widget.rect.isEmpty() || !widget.accessible.startsWith(start)) continue;
        run.click(widget);
        return true;
    }
    return false;
}

void allFiles(LiveRun& run, const std::string& scheme, std::set<QString>& known) {
    if (!steps::openAllFiles(run)) {
        run.shoot(scheme + "/all-files/explore.png");
        return;
    }
    // The view switch stands in the toolbar, or in its "More" where the bar is narrow.
    if (!run.need(steps::clickInToolbar(run, QStringLiteral("List")), "no \"List\" in All Files' toolbar or its More menu"))
        return;
    run.settle(900);
    auto before = run.screen();
    if (!before) return;
    const QString countedBefore = subtitle(*before);
    const std::optional<QRect> list = presentation(*before, QStringLiteral("vantry::DiskFileList"));
    const QImage listBefore = list ? run.x().screenshot().copy(*list) : QImage();
    if (!clickStartingWith(run, QStringLiteral("Never opened"))) {
        fail(run, "All Files' rail offers no \"Never opened\" to tick; on screen: " + run.pressableNow());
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
        if (!run.need(steps::clickInToolbar(run, QString::fromLatin1(view.label)),
                      std::string("no \"") + view.label + "\" in All Files' toolbar or its More menu"))
            continue;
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
    run.need(clickStartingWith(run, QStringLiteral("Never opened")), "no \"Never opened\" to untick in All Files' rail");
    run.settle(900);
    if (run.press(QStringLiteral("Back to /"))) run.settle(900);
}

void ownDocuments(LiveRun& run, const std::string& scheme, std::set<QString>& known) {
    // The home's row of the folder, below the window's edge where the home
    // runs taller.
    std::optional<ScreenMap> map;
    const MappedWidget* documents = steps::scrollTo(run, map, [](const MappedWidget& widget) {
        return widget.pressable && widget.accessible.startsWith(QStringLiteral("Documents"));
    });
    if (!documents) {
        fail(run, "the Explore home after a scan offers no \"Documents\" though the home holds two; on screen: " +
                      run.pressableNow());
        run.shoot(scheme + "/all-files/no-documents.png");
        return;
    }
    run.click(*documents);
    run.settle(1200);
    run.shoot(scheme + "/all-files/own-documents.png");
    steps::reportMisfits(run, "own documents", known);
    // Looked through already, the view lists what it found; else it offers the look.
    const auto own = run.screen();
    if (own && own->named(QStringLiteral("Look Through Documents"))) {
        run.press(QStringLiteral("Look Through Documents"));
        run.settle(2500);
        run.shoot(scheme + "/all-files/own-documents-looked.png");
        steps::reportMisfits(run, "own documents, looked through", known);
    } else if (own) {
        run.need(!own->of(QStringLiteral("vantry::DiskOwnFilesTable")).empty(),
                 "the own documents show neither what was found nor a look through them");
    }
    if (run.press(QStringLiteral("Back to /"))) run.settle(600);
}

void steps(LiveRun& run, const std::string& scheme) {
    std::set<QString> known;
    allFiles(run, scheme, known);
    ownDocuments(run, scheme, known);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"all-files", prepare, steps, true}};

}  // namespace

}  // namespace vantry::live
