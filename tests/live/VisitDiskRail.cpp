// The Disk section as a person first meets it: the scan stage, a scan of
// the fixture home started with its verb and left to finish, the Disk home
// it leads to, All Files with its scan rail, and the new-scan sheet. Every
// text on screen is read with the words test's list, no size of something
// there may read "0 MB" or "0 GB", and the home cuts no button at its side.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/ScreenReading.h"
#include "live/XDriver.h"

#include <QDeadlineTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, std::size_t bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'd');
}

// A few things under a megabyte where a scan looks: an installer and a
// screenshot on the desktop, two photos, a song.
void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        writeBytes(home / "Downloads/tool-setup.deb", 300 * 1024);
        writeBytes(home / "Desktop/Screenshot from 2026-11-30 10-12-40.png", 180 * 1024);
        writeBytes(home / "Pictures/Holiday/lake.jpg", 420 * 1024);
        writeBytes(home / "Pictures/Holiday/hills.jpg", 380 * 1024);
        writeBytes(home / "Music/song.ogg", 640 * 1024);
    });
}

void fail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "step", detail, 1, run.ring().last(), {}});
}

using Match = std::function<bool(const MappedWidget&)>;

// An enabled widget of the main window that matches; scrolled into view
// (the Disk home is taller than the window) when it lies below.
const MappedWidget* find(LiveRun& run, std::optional<ScreenMap>& map, const Match& match) {
    for (int notch = 0; notch < 8 && run.alive(); ++notch) {
        map = run.screen();
        if (!map) return nullptr;
        const MappedWindow* window = map->mainWindow();
        if (!window) return nullptr;
        const MappedWidget* below = nullptr;
        for (const auto& widget : map->widgets) {
            if (widget.window != window->index || !widget.enabled || !match(widget)) continue;
            if (window->rect.contains(widget.centre())) return &widget;
            below = &widget;
        }
        if (!below) return nullptr;
        run.clickAt(window->rect.center(), "scroll down", 20, 5);
        run.settle(300);
    }
    return nullptr;
}

bool clickWhere(LiveRun& run, const Match& match) {
    std::optional<ScreenMap> map;
    const MappedWidget* widget = find(run, map, match);
    if (!widget) return false;
    run.click(*widget);
    return true;
}

// A control pressed by its accessible name, as a screen reader presses it.
Match named(const QString& name) {
    return [name](const MappedWidget& widget) { return widget.pressable && widget.accessible.simplified() == name; };
}

// Waits until the screen satisfies `ready`, up to `milliseconds` (scaled).
bool waitFor(LiveRun& run, int milliseconds, const std::function<bool(const ScreenMap&)>& ready) {
    QDeadlineTimer limit(run.session().scaled(milliseconds));
    while (!limit.hasExpired() && run.alive()) {
        if (auto map = run.screen(); map && ready(*map)) return true;
        run.settle(500);
    }
    return false;
}

// The rail's place section, headed "Scan in".
bool railShown(const ScreenMap& map) {
    for (const auto& widget : map.widgets)
        if (widget.label() == QStringLiteral("Scan in")) return true;
    return false;
}

void look(LiveRun& run, const std::string& scheme, const std::string& name, const std::string& where) {
    reading::otherSystemWords(run, where);
    reading::sizesOfNothing(run, where);
    run.shoot(scheme + "/disk-rail/" + name + ".png");
}

void steps(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Explore"))) return;
    run.settle(1500);
    look(run, scheme, "scan-stage", "the scan stage");
    // The stage's verb names the disk ("Scan <disk>"); a Disk home already
    // shown scans again from its toolbar.
    const bool started = clickWhere(run, [](const MappedWidget& widget) {
        return widget.pressable && widget.accessible.startsWith(QStringLiteral("Scan "));
    });
    if (!started) {
        fail(run, "the Disk section shows no verb that scans the disk");
        return;
    }
    run.ring().add("wait for the scan of the fixture home");
    run.settle(1000);
    // Done once the home's "Scan Again" is back and no "Stop" is offered.
    const bool finished = waitFor(run, 60000, [](const ScreenMap& map) {
        return map.named(QStringLiteral("Scan Again")) && !map.named(QStringLiteral("Stop"));
    });
    if (!finished) {
        run.shoot(scheme + "/disk-rail/scan-unfinished.png");
        fail(run, "the scan of the fixture home did not reach the Disk home within 60 s");
        return;
    }
    run.settle(1500);
    look(run, scheme, "disk-home", "the Disk home");
    reading::buttonsCutAtTheSide(run, "the Disk home");
    // "Browse" of what the app can see opens All Files beside its scan rail.
    if (!clickWhere(run, named(QStringLiteral("Browse")))) {
        fail(run, "the Disk home shows no Browse for what the scan measured");
    } else if (!waitFor(run, 20000, railShown)) {
        run.shoot(scheme + "/disk-rail/browse-without-rail.png");
        fail(run, "Browse did not open All Files with its scan rail within 20 s");
    } else {
        run.settle(2500);  // the pool, the tallies and the rows land
        look(run, scheme, "all-files-and-rail", "All Files and its scan rail");
        if (clickWhere(run, named(QStringLiteral("New scan")))) {
            run.settle(1200);
            look(run, scheme, "new-scan-sheet", "the new-scan sheet");
            run.key(keysym::escape, "Escape");
            run.settle(600);
        } else {
            fail(run, "the scan rail offers no New scan");
        }
    }
    if (run.alive()) run.openPage(QStringLiteral("Overview"));
    std::printf("live: the disk-rail visit scanned the fixture home and read the Disk home and rail in %s\n",
                scheme.c_str());
    std::fflush(stdout);
}

const LiveVisitRegistration registration{LiveVisit{"disk-rail", &prepare, &steps, true}};

}  // namespace
}  // namespace vantry::live
