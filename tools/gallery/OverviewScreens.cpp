#include "gallery/OverviewScreens.h"

#include "gallery/GalleryMachine.h"

#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "docket/services/DocketRefresh.h"
#include "monitoring/MemorySampler.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "monitoring/BenchFolder.h"
#include "monitoring/HealthScore.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/services/OverviewState.h"
#include "overview/views/BentoSection.h"
#include "app/views/OverviewBoardSources.h"
#include "app/views/OverviewGrid.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QDir>

#include <chrono>

namespace vantry {

namespace {

using namespace std::chrono;

// What the gallery's computer reads, taken once per run.
struct Readings {
    std::optional<ProcessSnapshot> processes;
    Snapshot memory;
    VitalsSnapshot vitals;
    VitalsHistory history;
    std::optional<std::int64_t> capacity;
    std::optional<BenchFolder> downloads;
    std::optional<BenchFolder> trash;
};

// The gallery's computer, read once: its processes, memory, vitals, disk
// and what its Downloads folder holds.
const Readings& readings() {
    static const Readings taken = [] {
        const GalleryMachine& machine = GalleryMachine::shared();
        Readings made;
        made.processes = machine.running();
        made.memory = machine.memory();
        made.vitals = machine.vitals();
        made.history.record(made.vitals, HealthScore::compute(made.vitals).value);
        made.capacity = static_cast<std::int64_t>(made.vitals.diskTotalGB * 1e9);
        const auto deadline = steady_clock::now() + seconds(5);
        made.downloads = BenchFolder::measure(machine.home() + "/Downloads", std::nullopt, true, deadline);
        const std::string trash = machine.home() + "/.local/share/Trash/files";
        if (QDir(QString::fromStdString(trash)).exists())
            made.trash = BenchFolder::measure(trash, std::nullopt, true, deadline);
        return made;
    }();
    return taken;
}

}  // namespace

VantryModel* liveOverviewModel(QObject* owner) {
    const Readings& taken = readings();
    auto* model = new VantryModel(owner);
    model->process().setSnapshot(taken.processes);
    model->memory().setSnapshot(taken.memory);
    model->vitals().setNow(taken.vitals);
    model->vitals().setHistory(taken.history);
    const Date now = system_clock::now();
    OverviewState& overview = model->overview();
    overview.setStorageCapacityBytes(taken.capacity);
    overview.setReadAt(now);
    overview.setDownloads(taken.downloads);
    overview.setBenchReadAt(now);
    if (taken.trash) {
        overview.setTrash(taken.trash);
        overview.setBinReadAt(now);
    }
    // Both halves of the updates reading answer, with none waiting: the
    // picture reads no package lists.
    overview.publishUpdates(SoftwareUpdateReading{}, now);
    model->apps().setUpdates({});
    return model;
}

OverviewBoardState* liveOverviewBoard(VantryModel& model, QObject* owner) {
    auto* board = new OverviewBoardState(owner);
    (new OverviewRefresh(*board, overviewModelSources(model), owner))->refreshNow();
    return board;
}

namespace {

// The page as the window shows it, in a window of a laptop's width.
QWidget* overviewPage(bool arranging) {
    auto* holder = new QWidget;
    VantryModel* model = liveOverviewModel(holder);
    // A still picture: nothing on its way.
    KitEnvironment::setOverrides(holder, {.reduceMotion = true});
    OverviewArrangement arrangement;
    if (arranging) arrangement.widgetsHidden = {BentoWidget::network};
    model->overviewCards().setArrangement(arrangement);
    // The digest over the same readings, as the app's digest service keeps it.
    DocketSources docket;
    docket.vitals = &model->vitals();
    docket.quickTools = &model->quickTools();
    docket.memory = &model->memory();
    docket.process = &model->process();
    docket.overview = &model->overview();
    docket.apps = &model->apps();
    docket.power = &model->power();
    docket.settings = &model->settings();
    (new DocketRefresh(model->docket(), std::move(docket), holder))->refreshNow();
    // Its strip names the gallery computer's apps from its own desktop
    // entries, and its greeting that computer's user.
    const GalleryMachine& machine = GalleryMachine::shared();
    auto* grid = new OverviewGrid(*model, holder, {machine.appLookup(), machine.givenName(), machine.volumeName()});
    // The catalogue sets the holder's scheme over its overrides; the grid keeps still on its own.
    KitEnvironment::setOverrides(grid, {.reduceMotion = true});
    grid->refresher().refreshNow();
    if (arranging) model->overviewCards().setEditing(true);
    grid->resize(1240, 1600);
    // The grid fills its holder.
    struct Filler : QObject {
        QWidget* grid;
        Filler(QWidget* g, QObject* parent) : QObject(parent), grid(g) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize) grid->resize(static_cast<QWidget*>(watched)->size());
            return false;
        }
    };
    // The filter goes with its holder: installing it does not give it an owner.
    holder->installEventFilter(new Filler(grid, holder));
    return holder;
}

}  // namespace

std::vector<Screen> overviewScreens() {
    return {
        {"overview", [] { return overviewPage(false); }, QSize(1240, 1700)},
        {"overview-arranging", [] { return overviewPage(true); }, QSize(1240, 1900)},
    };
}

}  // namespace vantry
