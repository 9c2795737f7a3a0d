/*
 * Builds the running-apps pictures from two sources: recorded apps and processes with chosen
 * conditions, and the gallery machine's own readings. The tile picture goes from recorded apps and
 * evidence through composeAppTiles to cards, while the pages and the detail sheet fill a
 * ProcessState and let the views work out the apps. Ages are counted back from one shared moment,
 * and evidence is tied to its app by bundle path, so names and paths have to match between the
 * tables and the lookups.
 */
#include "gallery/RunningBoardScreens.h"

#include "gallery/GalleryMachine.h"

#include "processes/services/ProcessState.h"
#include "running/AppTile.h"
#include "running/services/RunningAppsReading.h"
#include "running/views/AppDetailSheet.h"
#include "running/views/AppTileCard.h"
#include "running/views/RunningAppsView.h"
#include "model/services/MemoryState.h"
#include "running/services/StripSelectionState.h"
#include "monitoring/MemorySampler.h"
#include "model/Snapshot.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QGridLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <chrono>
#include <unistd.h>

namespace vantry {

namespace {

using namespace std::chrono_literals;

// Taken once when the program starts, so "26 hours ago" in a recorded app and the "now" given to
// composeAppTiles are measured from the same instant.
const Date kNow = std::chrono::system_clock::now();

// The pids and start times are parallel lists. With processes = 2 they are 500, 501 and 9500,
// 9501. Counting starts at 500 for each app, so recorded apps share pids and are told apart by
// bundlePath.
RunningApp recordedApp(const std::string& name, double gb, double cpu, int processes = 1) {
    RunningApp app;
    app.bundlePath = "/Applications/" + name + ".app";
    app.name = name;
    for (int i = 0; i < processes; ++i) {
        app.pids.push_back(500 + i);
        app.startTimes.push_back(9500 + static_cast<std::uint64_t>(i));
    }
    app.residentGB = app.footprintGB = gb;
    app.cpuPct = cpu;
    app.cpuSampled = true;
    app.energyImpact = cpu * 1.1;
    app.energySampled = true;
    // Each process starts out as one that can be paused; the paused app in recordedTiles()
    // replaces this.
    app.pause.pausable = app.pids;
    return app;
}

// One app of every condition, and a paused one.
std::vector<AppTile> recordedTiles() {
    // What the app records cannot say by themselves, such as being awake, playing or busy over
    // time, is kept here under the app's bundlePath.
    AppBentoEvidence evidence;
    evidence.installedGB = 16;
    auto forgotten = recordedApp("Photoshop Elements", 3.2, 0.4, 4);
    forgotten.lastUsed = forgotten.lastInFront = kNow - 26h;
    auto awake = recordedApp("Transmission", 0.6, 2.5, 2);
    // The start and the length describe the same stretch: 8100 s is 2 h 15 min, counted back from
    // kNow.
    evidence.awake[awake.bundlePath] = {kNow - 8100s, 8100};
    // One value for each of 24 hours. Indexes 1 to 8 get 0.8 and the rest stay 0, which gives
    // eight partly filled hours.
    std::vector<double> hours(24, 0.0);
    for (int h = 1; h < 9; ++h) hours[h] = 0.8;
    evidence.awakeHours[awake.bundlePath] = hours;
    auto playing = recordedApp("Music", 0.9, 3.1);
    evidence.playing.insert(playing.bundlePath);
    auto inUse = recordedApp("Text Editor", 0.4, 6.2);
    inUse.lastInFront = kNow - 40s;
    evidence.processorTrail[inUse.bundlePath] = {1, 3, 2, 6, 4, 9, 7, 5, 8, 6};
    auto working = recordedApp("Builder", 1.4, 24);
    auto quiet = recordedApp("Calculator", 0.1, 0);
    auto paused = recordedApp("Weather", 0.3, 0);
    // Replaces the pause lists from recordedApp(): the first is empty and the second holds the
    // app's pids, which makes it the paused one.
    paused.pause = {{}, paused.pids};
    return composeAppTiles({forgotten, awake, playing, inUse, working, quiet, paused}, evidence, RunningReading::memory,
                           kNow);
}

// The sizes fit a grid with gaps of 16: two singles and a gap make a double's width, 164 + 16 +
// 164 = 344, and two halves and a gap make a single's height, 74 + 16 + 74 = 164.
QSize cardSize(AppTileSize size) {
    switch (size) {
        case AppTileSize::doubleSize: return {344, 164};
        case AppTileSize::single: return {164, 164};
        case AppTileSize::half: return {164, 74};
    }
    // Reached only by a value outside the enumerators, which then gets the half size. Without a
    // default case, a compiler can warn when a new size is missing above.
    return {164, 74};
}

QWidget* tilesScreen() {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    const auto tiles = recordedTiles();
    // The same tiles are laid out twice, first with their faces and then turned to their backs.
    for (bool turned : {false, true}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        for (const auto& tile : tiles) {
            AppTileCard::Actions actions;
            actions.commands = [] { return new QMenu; };
            auto* card = new AppTileCard(tile, false, turned, false, actions);
            card->setFixedSize(cardSize(tile.size));
            row->addWidget(card, 0, Qt::AlignTop);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    // The banner form, as the strip shows it, and a selected card.
    auto* banners = new QHBoxLayout;
    banners->setSpacing(16);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Index 4 is the selected card, counted in the order composeAppTiles returned, which need
        // not be the order of the recorded apps. With fewer than five tiles none is selected.
        auto* card = new AppTileCard(tiles[i], true, false, i == 4, {});
        banners->addWidget(card, 0, Qt::AlignTop);
    }
    banners->addStretch(1);
    column->addLayout(banners);
    column->addStretch(1);
    KitEnvironment::setOverrides(holder, {.reduceMotion = true});
    return holder;
}

// The heaviest app of the gallery's computer, in its detail sheet.
QWidget* detailScreen() {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    const GalleryMachine& machine = GalleryMachine::shared();
    auto* state = new ProcessState(holder);
    state->setSnapshot(machine.running());
    // The same lookup goes to runningApps() and to the sheet, so the bundle path chosen by one
    // means the same app to the other.
    const ProcessAppLookup lookup = machine.appLookup();
    std::string bundle;
    // Starts below zero so that an app of 0 GB can still be chosen. The strict comparison keeps
    // the first of two equally heavy apps, and with no apps at all the bundle stays empty.
    double heaviest = -1;
    for (const auto& app : runningApps(*state, kNow, lookup)) {
        if (app.residentGB > heaviest) {
            heaviest = app.residentGB;
            bundle = app.bundlePath;
        }
    }
    auto* sheet = new AppDetailSheet(bundle, *state, [] {}, lookup);
    auto* panel = new DetailSheetPanel([] {}, sheet);
    panel->setPanelGeometry(QRect(0, 0, DetailSheetPanel::kWidth, 860));
    // The widget is 40 larger each way than the panel area set above, 900 against 860 in height,
    // which leaves room around the panel.
    panel->setFixedSize(DetailSheetPanel::kWidth + 40, 900);
    column->addWidget(panel);
    return holder;
}

// A busy desktop: twelve apps, two running without the user, one playing,
// one in use, two working, two paused.
std::vector<TrackedProcess> busyDesktop() {
    // Each row is a whole app, split evenly over its helpers: Photoshop Elements has 3.1 GB over 4
    // processes, so 0.775 GB each. Pids run on in table order from 600, and the 24 processes end
    // at 623.
    std::vector<TrackedProcess> processes;
    const struct {
        const char* name;
        double gb, cpu;
        int helpers;
    } apps[] = {{"Photoshop Elements", 3.1, 0.2, 4}, {"Transmission", 0.6, 2.5, 1}, {"Music", 0.9, 3, 2},
                {"Text Editor", 0.4, 6, 1},         {"Builder", 1.4, 24, 3},      {"Browser", 2.6, 11, 6},
                {"Calculator", 0.1, 0, 1},          {"Mail", 0.7, 0.2, 2},         {"Maps", 0.3, 0, 1},
                {"Notes", 0.2, 0, 1},               {"Weather", 0.3, 0, 1},        {"Calendar", 0.25, 0.1, 1}};
    std::int32_t pid = 600;
    for (const auto& app : apps) {
        for (int i = 0; i < app.helpers; ++i) {
            TrackedProcess p;
            p.pid = pid++;
            p.uid = ::getuid();
            p.comm = app.name;
            // The part up to ".app" is the key busyModel() uses for activation and processor
            // trail, so renaming an app here means renaming it there too.
            p.executablePath = std::string("/Applications/") + app.name + ".app/Contents/MacOS/" + app.name;
            p.residentGB = p.footprintGB = app.gb / app.helpers;
            p.cpuPct = app.cpu / app.helpers;
            p.cpuSampled = true;
            p.wakeupsPerSec = app.cpu;
            p.startTime = 9000 + static_cast<std::uint64_t>(p.pid);
            processes.push_back(p);
        }
    }
    return processes;
}

// The pointers do not own anything; both states belong to the owner passed to busyModel().
struct BoardModel {
    ProcessState* process;
    MemoryState* memory;
};

BoardModel busyModel(QObject* owner) {
    auto* process = new ProcessState(owner);
    auto* memory = new MemoryState(owner);
    const auto processes = busyDesktop();
    process->setSnapshot(ProcessSnapshot(kNow, processes));
    AppActivationLog activation;
    activation.lastInFront["/Applications/Photoshop Elements.app"] = kNow - 30h;
    activation.lastInFront["/Applications/Text Editor.app"] = kNow - 40s;
    activation.lastInFront["/Applications/Mail.app"] = kNow - 50min;
    process->setActivation(activation);
    // Index 5 depends on the table: four Photoshop Elements processes and one Transmission come
    // first, so this is pid 605. New rows or other helper counts before Music would move it.
    process->setAudioPids({processes[5].pid});  // Music's first process
    // Paused pids are found by name, so unlike the audio pid above they do not depend on the
    // table's order.
    std::set<std::int32_t> paused;
    for (const auto& p : processes)
        if (p.comm == "Weather" || p.comm == "Notes") paused.insert(p.pid);
    process->setSuspendedPids(paused);
    AppProcessorTrail trail;
    trail.readings["/Applications/Text Editor.app"] = {1, 3, 2, 6, 4, 9, 7, 5, 8, 6};
    process->setProcessorTrail(trail);
    Snapshot snapshot;
    snapshot.totalGB = 16;
    memory->setSnapshot(snapshot);
    return {process, memory};
}

// The kinds are 0 for a page before its first scan, 1 for the gallery's computer, 2 for the busy
// desktop and 3 for that desktop with two apps picked.
QWidget* pageScreen(int kind) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    RunningAppsView::Context context;
    if (kind == 1) {
        // The gallery's computer, its processes matched to its desktop entries.
        const GalleryMachine& machine = GalleryMachine::shared();
        context.process = new ProcessState(holder);
        context.memory = new MemoryState(holder);
        context.process->setSnapshot(machine.running());
        context.memory->setSnapshot(machine.memory());
        context.desktopApp = machine.appLookup();
    } else {
        const BoardModel model = busyModel(holder);
        context.process = model.process;
        context.memory = model.memory;
        // Finds no desktop entry for any process, so the recorded apps do not depend on what is
        // installed.
        context.desktopApp = [](const TrackedProcess&) { return std::optional<ProcessApp>(); };
        // Kind 0 keeps the busy model's memory but takes its processes away again; no snapshot,
        // unlike an empty one, stands for a scan that has not happened.
        if (kind == 0) context.process->setSnapshot(std::nullopt);
    }
    auto* view = new RunningAppsView(std::move(context));
    KitEnvironment::setOverrides(view, {.reduceMotion = true});
    column->addWidget(view);
    if (kind == 3) {
        // The view has not been shown yet, so it is given a size and refreshed by hand before its
        // pass is asked for ids.
        view->resize(1000, 900);
        view->refresh();
        // A copy of the ids, so the second pick still uses the order from before the first. Index
        // 2 needs at least three apps, which the busy desktop provides.
        const auto ids = view->pass()->ids();
        view->pick(ids[0]);
        view->pick(ids[2]);
    }
    return holder;
}

}  // namespace

// The entries hold functions, so the machine is read and the widgets are made when a screen is
// built, not when this list is.
std::vector<Screen> runningBoardScreens() {
    std::vector<Screen> screens;
    screens.push_back({"running-tiles", tilesScreen, {}});
    screens.push_back({"app-detail", detailScreen, {}});
    screens.push_back({"running-loading", [] { return pageScreen(0); }, {1000, 820}});
    screens.push_back({"running", [] { return pageScreen(1); }, {1000, 1100}});
    screens.push_back({"running-busy", [] { return pageScreen(2); }, {1000, 1100}});
    screens.push_back({"running-selected", [] { return pageScreen(3); }, {1000, 1100}});
    return screens;
}

}  // namespace vantry
