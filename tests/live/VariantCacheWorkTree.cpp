/*
 * Builds a home whose cache variable names a folder of work, then checks that a scan in Explore
 * offers nothing from it. The prepared files, the environment and the check depend on each other:
 * the folder written is the one the variable leads to, and its two subfolders are the names
 * searched for on screen. The check drives the page through the run, reading a new screen map
 * after each wait.
 */
#include "live/VariantCacheWorkTree.h"

#include "live/LiveRun.h"
#include "live/LiveSession.h"

#include <QDeadlineTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace vantry::live::cacheHoldsWorkTree {

namespace {

namespace fs = std::filesystem;

void fail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "visit", "cache-holds-work-tree: " + detail, 1, run.ring().last(), {}});
}

// Looks through the widgets of every window, not just the main one. The line break between the two
// texts keeps a name from matching across their seam. The result points into `map`.
const MappedWidget* namingKept(const ScreenMap& map) {
    for (const auto& widget : map.widgets) {
        const QString said = widget.text + QChar('\n') + widget.accessible;
        for (const char* kept : kKeptNames)
            if (said.contains(QLatin1String(kept))) return &widget;
    }
    return nullptr;
}

// Finds only what could be clicked now: a disabled button, or one whose centre is outside the main
// window, counts as absent. Without a main window the answer is null.
const MappedWidget* button(const ScreenMap& map, const std::function<bool(const QString&)>& named) {
    const MappedWindow* window = map.mainWindow();
    for (const auto& widget : map.widgets) {
        if (window && widget.window == window->index && widget.enabled && widget.isButton() &&
            window->rect.contains(widget.centre()) && named(widget.label()))
            return &widget;
    }
    return nullptr;
}

}  // namespace

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
        for (const char* file : {"code/site-of-mine/.git/HEAD", "code/site-of-mine/index.html",
                                 "code/kept-beside-the-work-tree/notes.txt"}) {
            fs::create_directories((home / file).parent_path());
            std::ofstream(home / file) << "kept\n";
        }
        // A second pass, after all files are written, because making a file renews its folder's
        // time. It sets folders as well as files to 400 days back.
        for (auto it = fs::recursive_directory_iterator(home / "code"); it != fs::recursive_directory_iterator(); ++it)
            fs::last_write_time(it->path(), old);
    });
}

void environment(QProcessEnvironment& environment) {
    // The variable must be absolute before the start knows the home: the
    // app starts in its home, so its own working folder leads there.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("/proc/self/cwd/code"));
}

void exploreOffersNothingOfIt(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Explore"))) {
        fail(run, "the Explore page is not in the sidebar");
        return;
    }
    run.settle(1500);
    auto map = run.screen();
    if (!map) return;
    const MappedWidget* scan = button(*map, [](const QString& label) { return label.startsWith(QStringLiteral("Scan ")); });
    if (!scan) {
        fail(run, "Explore shows no verb that scans the disk");
        return;
    }
    // `scan` points into the current map, so the click must come before the loop assigns a new
    // one.
    run.click(*scan);
    run.settle(1000);
    bool finished = false;
    QDeadlineTimer limit(run.session().scaled(60000));
    while (!limit.hasExpired() && run.alive() && !finished) {
        run.settle(500);
        map = run.screen();
        if (!map) return;
        // Both signs are needed: with "Stop" gone but "Scan Again" not yet there, the page is
        // still changing and the wait goes on.
        finished = !button(*map, [](const QString& label) { return label == QStringLiteral("Stop"); }) &&
                   button(*map, [](const QString& label) { return label == QStringLiteral("Scan Again"); });
    }
    // Taken before the verdict, so a scan that ran out of time leaves its picture too.
    run.shoot("variants/cache-holds-work-tree-explore.png");
    if (!finished) {
        fail(run, "the scan did not reach the Disk home within 60 s");
        return;
    }
    // Reads the map that ended the wait, the same one that showed the scan finished.
    if (const MappedWidget* offered = namingKept(*map)) {
        fail(run, "Explore offers \"" + offered->label().toStdString() + "\" of ~/code, which XDG_CACHE_HOME names");
    }
    run.openPage(QStringLiteral("Overview"));
}

}  // namespace vantry::live::cacheHoldsWorkTree
