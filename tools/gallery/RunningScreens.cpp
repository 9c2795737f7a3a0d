/*
 * Builds pictures of the consumer strip, the battery, memory and awake sheets, the paused overlay
 * and the helper prompt. A builder makes a page, puts a model on it as a child, prepares that
 * model, creates the view and then acts on the view as a user would, in that order, because views
 * are built from the model and actions need the view's rows or tiles. Recorded models are filled
 * with fixed values; live ones share a single reading of the gallery's computer. Callbacks given
 * to the views do nothing, so a press has no effect outside the picture.
 */
#include "gallery/RunningScreens.h"

#include "app/services/VantryModel.h"
#include "gallery/GalleryMachine.h"
#include "gallery/GallerySample.h"
#include "model/services/PowerState.h"
#include "model/services/QuickToolsState.h"
#include "monitoring/FreeUpMemory.h"
#include "monitoring/MemorySampler.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "running/services/StripSelectionState.h"
#include "system/services/VitalsState.h"
#include "monitoring/views/ConsumerStripe.h"
#include "monitoring/views/MemoryRescueSheet.h"
#include "monitoring/views/StripFace.h"
#include "running/views/StripSelectionActions.h"
#include "monitoring/views/StripSkeletonRow.h"
#include "processes/MemoryHogFinders.h"
#include "processes/ProcessProbes.h"
#include "processes/views/PausedOverlayView.h"
#include "model/services/AppServices.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/HelperApprovalPrompt.h"
#include "quicktools/views/AwakeOptionsView.h"
#include "processes/views/BatterySaverView.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PlungerSilhouette.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/SymbolTile.h"
#include "ui/views/VantryButton.h"

#include <QVBoxLayout>

#include <chrono>
#include <type_traits>
#include <unistd.h>

namespace vantry {

namespace {

// --- made-up readings

TrackedProcess appProcess(std::int32_t pid, const std::string& app, double gb, double cpu) {
    // Makes a process that looks like an ordinary app of the current user: the path lies inside
    // the app's bundle, and resident memory and footprint are equal. Wakeups and start time are
    // derived, so pid 400 with 21.6 % processor gets 64.8 wakeups a second and start time 9400.
    TrackedProcess p;
    p.pid = pid;
    p.uid = ::getuid();
    p.comm = app;
    p.executablePath = "/Applications/" + app + ".app/Contents/MacOS/" + app;
    p.residentGB = gb;
    p.footprintGB = gb;
    p.cpuPct = cpu;
    p.wakeupsPerSec = cpu * 3;
    p.spawner.kind = SpawnerKind::user;
    p.startTime = 9000 + static_cast<std::uint64_t>(pid);
    return p;
}

// Eight apps, "Music" playing and "Notes" paused.
VantryModel* recordedModel(QObject* owner) {
    // The model belongs to the owner, normally the page that shows it, and goes away with it.
    auto* model = new VantryModel(owner);
    const std::vector<std::pair<std::string, double>> apps{{"Mail", 2.4},  {"Music", 1.9},   {"Notes", 1.6},
                                                           {"Preview", 1.1}, {"Terminal", 0.8}, {"Calendar", 0.6},
                                                           {"Weather", 0.4}, {"Maps", 0.3}};
    std::vector<TrackedProcess> processes;
    std::int32_t pid = 400;
    // Pids follow the order of the table: Mail is 400, Music 401, Notes 402. Processor use is nine
    // times the memory figure, so Mail's 2.4 GB gives 21.6 %, and the heaviest app is also the
    // busiest.
    for (const auto& [name, gb] : apps) processes.push_back(appProcess(pid++, name, gb, gb * 9));
    model->process().setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), processes));
    // This pid and the suspended one below are written out by hand and point at Music and Notes
    // only while those stay second and third in the table.
    model->process().setAudioPids({401});
    model->process().setSuspendedPids({402});

    VitalsSnapshot now;
    now.memUsedPct = 71.5;
    now.memPressurePct = 18;
    now.swapGB = 1.2;
    now.battery = BatteryInfo{.percent = 64, .charging = false, .timeRemainingMin = 212, .powerW = 9.6};
    model->vitals().setNow(now);
    // The modes on offer are set before the current one, which is among them.
    model->power().setEnergyModes({EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower});
    model->power().setEnergyMode(EnergyMode::automatic);
    return model;
}

// The figures have to agree with each other: 1.5 + 0.5 + 0.25 = 2.25 GB in total, and 10800 s is
// the "Idle 3 h" of the first item. The selection names items 1 and 2, so 2 GB is selected and the
// cache is left out.
MemoryPlan recordedPlan() {
    MemoryPlan plan;
    plan.items = {{1, "Slack Helper", 1.5, "Idle 3 h", true, 10800, "Reopen it later", std::nullopt},
                  {2, "node", 0.5, "Leftover", false, 600, "npm run dev", std::string("Code")},
                  {3, "thumbnail cache", 0.25, "Unused", false, 60, "", std::nullopt}};
    plan.totalGB = 2.25;
    plan.note = "Reopening an app restores it.";
    plan.selected = {1, 2};
    return plan;
}

// --- the gallery's computer, read once per run

struct MachineReadings {
    // The processes stay optional because that is the form both the model and the plan take: an
    // empty value means no scan yet, which differs from a scan that found nothing.
    std::optional<ProcessSnapshot> processes;
    Snapshot memory;
    VitalsSnapshot vitals;
    MemoryPlan plan;
};

const MachineReadings& machineReadings() {
    // The static is filled on the first call and reused afterwards, so live screens show the same
    // processes and the same plan however late they are built.
    static const MachineReadings readings = [] {
        const GalleryMachine& machine = GalleryMachine::shared();
        MachineReadings taken;
        taken.processes = machine.running();
        taken.memory = machine.memory();
        taken.vitals = machine.vitals();
        // The plan's questions about processes are answered from the gallery machine's process
        // source, the one its snapshot goes with. Without these closures the plan would have no
        // such answers to work from.
        PlanTools tools;
        tools.idleLeftovers = [&machine](const std::vector<TrackedProcess>& p) {
            return findIdleLeftovers(p, machine.processes());
        };
        tools.idleServers = [&machine](const std::vector<TrackedProcess>& p, int limit, double smallest) {
            return findIdleServers(p, limit, smallest, machine.processes());
        };
        // Tells the plan whether a process has one of the user's files open for writing, looked up
        // by pid in the machine's process source.
        tools.holdsUserFileForWriting = [&machine](std::int32_t pid) {
            return holdsOpenUserFile(pid, machine.processes());
        };
        // No signer is ever found, so the plan is made without knowing who signed a program.
        tools.signer = [](const std::string&) { return std::optional<SignerIdentity>(); };
        // Has to come after taken.processes is set, because it is dereferenced here. The plan is
        // built from the very processes the live models show, so the items in it match the tiles.
        taken.plan = buildMemoryPlan(taken.processes->processes(), taken.processes, {}, tools).plan;
        return taken;
    }();
    return readings;
}

// Sets processes, memory and vitals alone; power, audio and paused pids stay as a new model has
// them, unlike in recordedModel().
VantryModel* machineModel(QObject* owner) {
    const MachineReadings& readings = machineReadings();
    auto* model = new VantryModel(owner);
    model->process().setSnapshot(readings.processes);
    model->memory().setSnapshot(readings.memory);
    model->vitals().setNow(readings.vitals);
    return model;
}

// --- holders

// A page that owns what its view reads.
QWidget* page(int margin = 24) {
    // The holder becomes the parent of the models and states built for it, so one delete frees the
    // whole screen. Callers cast its layout back to QVBoxLayout, so another layout type here would
    // break them.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(16);
    return holder;
}

// Builds the strip on a live or recorded model. The lane is the width the strip is told it has,
// prepare runs on the finished view, and empty shows the strip before a scan.
QWidget* stripe(bool live, double lane, const std::function<void(ConsumerStripe&, StripSelectionState&)>& prepare = {},
                bool empty = false) {
    QWidget* holder = page();
    VantryModel* model = live ? machineModel(holder) : recordedModel(holder);
    // Takes away the snapshot the model was just given, so the strip has no processes to show, not
    // even an empty list.
    if (empty) model->process().setSnapshot(std::nullopt);
    // Made here and not inside the view, so that prepare can drive the selection directly, as the
    // marquee screen does.
    auto* strip = new StripSelectionState(holder);
    auto* view = new ConsumerStripe(
        model->process(), model->memory(), *strip, lane, [](const std::string&) {}, [] {},
        live ? GalleryMachine::shared().appLookup()
             : ProcessAppLookup([](const TrackedProcess&) { return std::optional<ProcessApp>(); }));
    // A still picture: the selection ring is drawn at once, not on its way.
    KitEnvironment::setOverrides(view, {.reduceMotion = true});
    // The view is told the full lane, but its widget is no wider than the content cap. A lane
    // below the cap is used as it is.
    view->setFixedWidth(static_cast<int>(std::min(lane, ConsumerStripe::kContentCap)));
    holder->layout()->addWidget(view);
    // addStretch belongs to the box layout and not to QLayout, hence the cast. The stretch takes
    // the spare height and keeps the strip at the top.
    static_cast<QVBoxLayout*>(holder->layout())->addStretch(1);
    // Comes last, when the view has its data, its width and its place on the page, so the tiles
    // can be looked up by index.
    if (prepare) prepare(*view, *strip);
    return holder;
}

// Turns a position in the strip into the id that pick() and turn() take. An index past the end
// gives an empty string: with three tiles, 2 names the last one and 3 gives the empty id.
std::string idOf(const ConsumerStripe& view, std::size_t index) {
    return index < view.shownTiles().size() ? view.shownTiles()[index].app.bundlePath : std::string();
}

// The sheet type is named by the caller, since it cannot be worked out from lambdas. The steps are
// shared: model, prepare, view, act.
template <class Sheet>
QWidget* sheet(bool live, const std::function<void(VantryModel&)>& prepare = {},
               const std::function<void(Sheet&)>& act = {}) {
    QWidget* holder = page();
    VantryModel* model = live ? machineModel(holder) : recordedModel(holder);
    // Runs before the view exists, so the sheet is built on the prepared state and does not have
    // to react to a change.
    if (prepare) prepare(*model);
    Sheet* view = nullptr;
    // The sheets take different constructor arguments, and if constexpr compiles just the matching
    // branch. A new sheet type falls to the last branch and must accept the quick tools and a
    // closing callback, or get a branch of its own.
    if constexpr (std::is_same_v<Sheet, BatterySaverView>) {
        view = new Sheet(model->process(), model->vitals(), model->power(), [] {});
    } else if constexpr (std::is_same_v<Sheet, MemoryRescueSheet>) {
        view = new Sheet(model->memory(), model->vitals(), model->process(), [] {},
                         live ? GalleryMachine::shared().appLookup()
                              : ProcessAppLookup([](const TrackedProcess&) { return std::optional<ProcessApp>(); }));
    } else {
        view = new Sheet(model->quickTools(), [] {});
    }
    holder->layout()->addWidget(view);
    // Acts on the sheet once it is in the page, for example to open a confirmation.
    if (act) act(*view);
    return holder;
}

QWidget* pausedOverlay() {
    QWidget* holder = page();
    auto* line = new QHBoxLayout;
    line->setSpacing(24);
    // The two overlays differ in their third argument. This one takes its natural size, while the
    // window form below needs a fixed area to fill.
    auto* alone = new PausedOverlayView("Preview & Co", std::nullopt, false, [] {});
    line->addWidget(alone, 0, Qt::AlignTop);
    auto* window = new PausedOverlayView("Terminal", std::nullopt, true, [] {});
    window->setFixedSize(460, 300);
    line->addWidget(window, 0, Qt::AlignTop);
    static_cast<QVBoxLayout*>(holder->layout())->addLayout(line);
    return holder;
}

// A permissions service on a desktop without the settings the asks would
// open: only the helper and notifications can be asked for.
class SettingslessPermissions final : public PermissionsServicing {
public:
    // Asking, rechecking, opening settings and relaunching are all empty, so buttons wired to this
    // service leave the desktop's permissions alone.
    void ask(PermissionID) override {}
    void recheck(PermissionID) override {}
    void openSettings(PermissionID) override {}
    bool canOpenSettings(PermissionID) const override { return false; }
    // For input monitoring both this and canOpenSettings are false, so the banner in
    // helperPrompt() can offer neither an ask nor the settings.
    bool canAsk(PermissionID id) const override {
        return id == PermissionID::privilegedHelper || id == PermissionID::notifications;
    }
    void settleAwaitingGrants() override {}
    void relaunch() override {}
};

// The helper prompt, and below it a request whose ask could only open
// settings this desktop lacks: Recheck alone.
QWidget* helperPrompt() {
    QWidget* holder = page();
    auto* model = new VantryModel(holder);
    auto* prompt = new HelperApprovalPrompt(*model);
    prompt->setFixedWidth(560);
    holder->layout()->addWidget(prompt);
    // Both objects are static because pointers to them outlive this call: services points at
    // permissions, and the banner's environment points at services for as long as the widget is
    // drawn.
    static SettingslessPermissions permissions;
    static AppServices services{.permissions = &permissions};
    // The denial is recorded before the banner is created, so the banner is built for a permission
    // that was refused.
    model->permissions().record(PermissionID::inputMonitoring, PermissionStatus::denied);
    auto* banner = new PermissionRequestBanner(*model, PermissionID::inputMonitoring, {},
                                               PermissionRequestBanner::Tone::warning,
                                               PermissionRequestBanner::Layout::inline_);
    // The override is set on the banner alone; the prompt above it keeps the services it would
    // have anyway.
    KitEnvironment::setOverrides(banner, EnvironmentOverrides{.services = &services});
    banner->setFixedWidth(560);
    holder->layout()->addWidget(banner);
    return holder;
}

// The strip's faces, its selection bar alone, the placeholder row, the
// mascot's outline and the two artwork tints.
QWidget* stripPieces() {
    QWidget* holder = page();
    auto* column = static_cast<QVBoxLayout*>(holder->layout());
    // Makes one strip face. Without a tint the glyph falls back to the label ink, while the face
    // itself is still told that there is none, so it can tell the plain form from the tinted one.
    auto face = [](bool on, std::optional<Color> tint, const char* symbol) {
        return new StripFace(new SymbolGlyph(symbol, 13, tint ? *tint : Color(tokens::inkLabel)), on, tint);
    };
    column->addWidget(row({withCaption(face(false, std::nullopt, "moon.fill"), "off"),
                           withCaption(face(true, std::nullopt, "moon.fill"), "on"),
                           withCaption(face(true, Color(tokens::violet), "cup.and.saucer.fill"), "on, tinted"),
                           withCaption(face(true, Color(tokens::amber), "bolt.fill"), "on, amber")},
                          20));
    StripSelectionActions::Actions actions;
    actions.openPage = [] {};
    auto* bar = new StripSelectionActions("Applications running", actions);
    // The selection is given as ids, followed by the entries they refer to. The first value of
    // each entry has to equal one of the ids, here the two bundle paths.
    bar->setSelection({{"/Applications/Mail.app", "/Applications/Notes.app"}},
                      {{"/Applications/Mail.app", "Mail", "/Applications/Mail.app", true},
                       {"/Applications/Notes.app", "Notes", "/Applications/Notes.app", false}});
    bar->setFixedWidth(640);
    column->addWidget(bar);
    auto* skeleton = new StripSkeletonRow;
    skeleton->setFixedWidth(640);
    column->addWidget(skeleton);
    // The outline's colour is looked up while painting, from the environment passed in, so it
    // follows the appearance the picture is drawn in.
    auto* plunger = new Sample(QSize(96, 96), [](QPainter& painter, const QRectF& rect, const ViewEnvironment& env) {
        painter.fillPath(PlungerSilhouette::path(rect), toQColor(env.color(tokens::inkLabel)));
    });
    // The tint is captured by value, because the painter runs long after this helper has returned.
    auto tile = [](TileTint tint) {
        return new Sample(QSize(72, 72), [tint](QPainter& painter, const QRectF& rect, const ViewEnvironment&) {
            symbolTile("archivebox", tint)->paint(&painter, rect.toRect());
        });
    };
    column->addWidget(row({withCaption(plunger, "outline"), withCaption(tile(TileTint::orange), "orange"),
                           withCaption(tile(TileTint::grey), "grey")},
                          24));
    column->addStretch(1);
    return holder;
}

// Wide enough for a lane of 1000 with the page's margin of 24 on both sides, 1048 in all. The live
// strip has a lane of 1300, needs up to 1348 and so has its own size of 1360.
constexpr QSize kStripeSize{1100, 330};

}  // namespace

std::vector<Screen> runningScreens() {
    std::vector<Screen> screens;
    screens.push_back({"stripe-loading", [] { return stripe(false, 1000, {}, true); }, kStripeSize});
    screens.push_back({"stripe", [] { return stripe(false, 1000); }, kStripeSize});
    screens.push_back({"stripe-selecting",
                       [] {
                           // Picks the first and third tiles one after the other, so the strip
                           // shows two selected apps with an unselected one between them.
                           return stripe(false, 1000, [](ConsumerStripe& view, StripSelectionState&) {
                               view.pick(idOf(view, 0));
                               view.pick(idOf(view, 2));
                           });
                       },
                       kStripeSize});
    screens.push_back({"stripe-marquee",
                       [] {
                           return stripe(false, 1000, [](ConsumerStripe& view, StripSelectionState& strip) {
                               // Drags from (250, 150) to (420, 40), up and to the right, over an
                               // area 170 wide and 110 high. No end of the drag is sent, so the
                               // marquee is still open in the picture. The callback lists the ids
                               // of the shown tiles in order.
                               strip.dragChanged(QPointF(250, 150), QPointF(420, 40), [&view] {
                                   std::vector<std::string> ids;
                                   for (const auto& tile : view.shownTiles()) ids.push_back(tile.app.bundlePath);
                                   return ids;
                               });
                           });
                       },
                       kStripeSize});
    screens.push_back({"stripe-turned",
                       [] { return stripe(false, 1000, [](ConsumerStripe& view, StripSelectionState&) { view.turn(idOf(view, 1)); }); },
                       kStripeSize});
    screens.push_back({"stripe-live",
                       [] {
                           // The heaviest app picked, when this machine runs any.
                           return stripe(true, 1300, [](ConsumerStripe& view, StripSelectionState&) {
                               // A machine without apps has no first tile, and then the strip is
                               // shown with nothing picked.
                               if (!view.shownTiles().empty()) view.pick(idOf(view, 0));
                           });
                       },
                       {1360, 330}});
    screens.push_back({"strip-pieces", stripPieces, {}});

    screens.push_back({"battery-saver", [] { return sheet<BatterySaverView>(false); }, {}});
    screens.push_back({"battery-saver-confirm",
                       [] {
                           return sheet<BatterySaverView>(false, {}, [](BatterySaverView& view) {
                               // Asks to quit the last row, which brings up the confirmation.
                               // back() on an empty list is undefined, hence the check.
                               if (!view.rows().empty()) view.requestQuit(view.rows().back());
                           });
                       },
                       {}});
    screens.push_back({"battery-saver-live", [] { return sheet<BatterySaverView>(true); }, {}});

    screens.push_back({"memory-rescue",
                       [] {
                           // A plan waiting to be confirmed is what separates this screen from the
                           // analysing one below, which sets none.
                           return sheet<MemoryRescueSheet>(false,
                                                           [](VantryModel& model) { model.memory().setConfirm(recordedPlan()); });
                       },
                       {}});
    screens.push_back({"memory-rescue-analysing", [] { return sheet<MemoryRescueSheet>(false); }, {}});
    screens.push_back({"memory-rescue-confirm",
                       [] {
                           return sheet<MemoryRescueSheet>(
                               false, [](VantryModel& model) { model.memory().setConfirm(recordedPlan()); },
                               [](MemoryRescueSheet& view) { view.askToQuit(); });
                       },
                       {}});
    screens.push_back({"memory-rescue-live",
                       [] {
                           return sheet<MemoryRescueSheet>(
                               true, [](VantryModel& model) { model.memory().setConfirm(machineReadings().plan); });
                       },
                       {}});

    screens.push_back({"awake-options", [] { return sheet<AwakeOptionsView>(false); }, {}});
    // Keep Awake on with the screen kept lit, the end times from the clock of the moment.
    screens.push_back({"awake-options-on",
                       [] {
                           return sheet<AwakeOptionsView>(false, [](VantryModel& model) {
                               QuickToolsState& tools = model.quickTools();
                               // The choice of system, display and duration is in place before
                               // Keep Awake is switched on, so it starts with these settings and
                               // not with the defaults.
                               tools.setAwakeConfig({.system = true, .display = true, .duration = AwakeDuration::restOfDay});
                               tools.setAwakeEnabled(true);
                           });
                       },
                       {}});
    screens.push_back({"paused-overlay", pausedOverlay, {}});
    screens.push_back({"helper-approval", helperPrompt, {}});
    return screens;
}

}  // namespace vantry
