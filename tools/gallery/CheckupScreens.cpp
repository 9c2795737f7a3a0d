#include "gallery/CheckupScreens.h"

#include "gallery/GalleryCheckup.h"
#include "gallery/GalleryMachine.h"

#include "checkup/CheckRegistry.h"
#include "checkup/services/CheckupService.h"
#include "checkup/views/CheckupPage.h"
#include "helper/MaintenanceToolSpec.h"
#include "helper/services/MaintenanceState.h"
#include "model/services/AppServices.h"
#include "platform/CommandRunner.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChromeBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>

namespace vantry {

// A checkup service that holds what the screen shows and runs nothing.
class RecordedCheckup final : public QObject, public CheckupServicing {
    Q_OBJECT
public:
    // Empty until a screen supplies a report. The screens write these fields directly and no
    // signal follows, so set them before building the page.
    std::optional<CheckupReport> held;
    bool running = false;
    // Set together with running and the two counts to depict a checkup in progress; otherwise left
    // empty.
    std::optional<CheckCategory> category;
    int completed = 0;
    int planned = 0;

    const std::optional<CheckupReport>& report() const override { return held; }
    bool isRunning() const override { return running; }
    std::optional<CheckCategory> currentCategory() const override { return category; }
    int completedCount() const override { return completed; }
    int plannedCount() const override { return planned; }
    // Finishes at once without touching the fields, so starting a checkup from a drawn page leaves
    // the picture as it was.
    QCoro::Task<> run() override { co_return; }
    void cancel() override {}

signals:
    void reportChanged();
    void runningChanged();
    void currentCategoryChanged();
    void completedCountChanged();
    void plannedCountChanged();
};

namespace {

constexpr QSize kPageSize{1080, 900};

// The kind defaults to state, for values in words such as Normal; counts and measurements pass
// their own kind.
Reading reading(std::string title, std::string value, std::string detail,
                Reading::ValueKind kind = Reading::ValueKind::state) {
    return Reading{std::move(title), std::move(value), std::move(detail), kind, std::nullopt};
}

// Without a verb the result offers no action. The identifier's text is wrapped here, so callers
// can pass plain strings.
CheckResult result(std::string id, CheckCategory category, Severity severity, EvidenceClass evidence,
                   Reading read, ActionVerb verb = ActionVerb::none()) {
    return CheckResult{CheckID{std::move(id)}, category, std::move(read),
                       CheckupVerdict{severity, evidence, std::move(verb)}};
}

// A report with every severity, an urgent finding, a tune-up and omissions.
CheckupReport recordedReport() {
    CheckupReport report;
    // Relative to now, so the report is twelve minutes old whenever the screen is built.
    report.ranAt = std::chrono::system_clock::now() - std::chrono::minutes(12);
    report.duration = 6.4;
    // The order matters, because the sheet screen opens a result by its position: index 4,
    // counting from zero, is stability.uptime. Add new results at the end or change that index
    // too. The verbs cover an act, a navigation and a tune-up.
    report.results = {
        result("drive.smart", CheckCategory::driveHealth, Severity::critical, EvidenceClass::measured,
               reading("Drive faults", "Failing", "The drive reports 48 reallocated sectors and the count is growing. "
                                                  "Copy what matters to another disk first.")),
        result("battery.condition", CheckCategory::battery, Severity::info, EvidenceClass::measured,
               reading("Battery condition", "Normal", "The battery reports it needs no service.")),
        result("battery.cycles", CheckCategory::battery, Severity::info, EvidenceClass::measured,
               reading("Charge cycles", "212", "Well within the battery's designed life.", Reading::ValueKind::count)),
        result("memory.pressure", CheckCategory::memory, Severity::advisory, EvidenceClass::correlated,
               reading("Memory pressure", "Often high", "Swap was in use at most readings this week.")),
        result("stability.uptime", CheckCategory::stability, Severity::warning, EvidenceClass::measured,
               reading("Time since restart", "41 days", "Updates installed since then wait for a restart.",
                       Reading::ValueKind::measurement),
               ActionVerb::act("Restart", CheckupAct::restartMac)),
        result("storage.free", CheckCategory::storage, Severity::warning, EvidenceClass::measured,
               reading("Available storage", "9 GB of 500 GB", "Below a tenth of the disk is free.",
                       Reading::ValueKind::measurement),
               ActionVerb::navigate("Open Explore", CheckupDestination::disk)),
        result("network.dns", CheckCategory::network, Severity::advisory, EvidenceClass::heuristic,
               reading("Name lookups", "Slow", "Lookups took over a second twice in a row."),
               ActionVerb::tuneUp("Flush the name cache", MaintenanceTaskID::dns)),
        result("security.firewall", CheckCategory::security, Severity::info, EvidenceClass::measured,
               reading("Firewall", "On", "Incoming connections are filtered.")),
    };
    // Three checks without a result, with a different reason for each.
    report.omitted = {
        OmittedCheck{CheckID{"security.sip"}, CheckCategory::security, "System integrity", OmissionReason::inapplicable()},
        OmittedCheck{CheckID{"battery.health"}, CheckCategory::battery, "Battery health", OmissionReason::needsHistory()},
        OmittedCheck{CheckID{"stability.panics"}, CheckCategory::stability, "Crashes", OmissionReason::probeFailed()},
    };
    return report;
}

// Sets just the identifier and title and leaves the other fields at their defaults.
MaintenanceTask task(std::string id, std::string title) {
    MaintenanceTask made;
    made.id = std::move(id);
    made.title = std::move(title);
    return made;
}

// The programs of the gallery's computer the maintenance jobs run, and where.
MaintenanceTools galleryTools() {
    const GalleryMachine& machine = GalleryMachine::shared();
    // Static, so the lambda below can use the set without capturing it after this function has
    // returned.
    static const std::set<std::string> installed{"update-desktop-database", "update-mime-database", "tracker3"};
    MaintenanceTools tools;
    // The root is captured by value, since the function is kept in the returned tools and called
    // later. The answer comes from the set and not from the disk: tracker3 gives the root followed
    // by /usr/bin/tracker3, and a name outside the set gives nullopt.
    tools.find = [root = machine.root()](const std::string& program) -> std::optional<std::string> {
        if (!installed.contains(program)) return std::nullopt;
        return root + "/usr/bin/" + program;
    };
    // System lookups get a copy of the same function, so both kinds of lookup agree.
    tools.findSystem = tools.find;
    tools.dataHome = machine.home() + "/.local/share";
    tools.desktop = "GNOME";
    tools.folderExists = [](const std::string& folder) {
        // With an error code the check returns false for a missing or unreadable folder, where the
        // other overload could throw.
        std::error_code error;
        return std::filesystem::is_directory(folder, error);
    };
    return tools;
}

// The maintenance jobs the gallery's computer has the tools for.
std::vector<MaintenanceTask> liveTasks() {
    std::vector<MaintenanceTask> tasks;
    for (const auto& row : MaintenanceToolSpec::catalogue(galleryTools())) {
        // Drops just the jobs whose tool is not installed; a row with any other answer is kept.
        if (row.tool == MaintenanceToolAnswer::notInstalled) continue;
        tasks.push_back(row.task);
    }
    return tasks;
}

// The page context and the environment overrides hold pointers into this object, so it must stay
// at one address for as long as the page exists.
struct Scene {
    AppServices services;
    MaintenanceState maintenance;
};

// The page under its toolbar; the holder takes the scheme the catalog sets.
QWidget* pageWithChrome(Scene& scene, std::optional<CheckResult> opened = std::nullopt) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageChromeBar;
    bar->setTitle(QObject::tr("Checkup"));
    CheckupPageContext context;
    context.maintenance = &scene.maintenance;
    // The registry is built with empty readers just to count its checks; none of them is run here.
    // The number therefore follows the registry when checks are added.
    context.checkCount = static_cast<int>(CheckRegistry::build(CheckRegistry::Readers{}).size());
    context.computerName = [] { return GalleryMachine::shared().computerName(); };
    // Restarting and navigating do nothing, so an action used in the gallery cannot restart the
    // computer or leave the page.
    context.actions.restart = [] {};
    context.actions.navigate = [](DesktopSection) {};
    auto* page = new CheckupPage(std::move(context));
    // A still: parts that rise into place on showing are drawn in place.
    KitEnvironment::setOverrides(page, EnvironmentOverrides{.reduceMotion = true, .services = &scene.services});
    // Without a result the page keeps its plain view; with one it starts with that result opened.
    if (opened) page->setOpened(opened);
    bar->setPage(page);
    column->addWidget(bar);
    // The stretch factor gives the page the height left under the bar.
    column->addWidget(page, 1);
    return holder;
}

// Holds a scene for as long as the page drawn from it: made the holder's last
// child, it goes after the page.
class SceneKeeper final : public QObject {
public:
    SceneKeeper(std::unique_ptr<Scene> scene, QObject* parent) : QObject(parent), scene_(std::move(scene)) {}

private:
    // Deleting the keeper frees the scene.
    std::unique_ptr<Scene> scene_;
};

QWidget* recordedPage(RecordedCheckup& checkup, std::optional<CheckResult> opened = std::nullopt) {
    auto scene = std::make_unique<Scene>();
    // The scene borrows the checkup and does not own it, so the caller's object must outlive the
    // page. The screens below pass static ones.
    scene->services.checkup = &checkup;
    // The dns job goes with the recorded report, whose slow name lookups offer a tune-up for
    // MaintenanceTaskID::dns.
    scene->maintenance.setTasks({task("dns", "Flush DNS cache"), task("ql", "Reset thumbnails")});
    QWidget* holder = pageWithChrome(*scene, std::move(opened));
    // Must come after the page is built, so that the keeper stands last among the holder's
    // children. Moving the unique_ptr leaves the scene at its address, so the pointers the page
    // took stay valid.
    new SceneKeeper(std::move(scene), holder);
    return holder;
}

// A real checkup of the gallery's computer, run once for both schemes.
Scene& liveScene() {
    // Holds the ledger file of this run and is removed when the program ends, so no entries carry
    // over to the next run.
    static QTemporaryDir folder;
    static std::unique_ptr<CheckupService> service;
    // The initialiser runs on the first call and later calls reuse the scene, so the second scheme
    // shows the same report without another checkup.
    static Scene* scene = [] {
        CheckupServiceParts parts;
        parts.checks = CheckRegistry::build(GalleryCheckup::readers());
        parts.ledger = std::make_shared<FileCheckupLedgerStore>(folder.filePath("checkup-ledger.json").toStdString());
        parts.profileProvider = GalleryCheckup::profile;
        parts.grantsProvider = [] { return GrantedTiers{true, false}; };
        // The ledger entry is sampled through the gallery's battery and thermal readers, in line
        // with the readers given to the checks.
        parts.ledgerSample = [](Date date) {
            return CheckupService::sampleLedgerEntry(date, {GalleryCheckup::battery, GalleryCheckup::thermalWarning});
        };
        service = std::make_unique<CheckupService>(std::move(parts));
        auto* made = new Scene;
        made->services.checkup = service.get();
        made->maintenance.setTasks(liveTasks());
        // Starts the asynchronous run; the empty callback is enough, because the loop below
        // watches for the report itself.
        QCoro::connect(service->run(), service.get(), [] {});
        QElapsedTimer timer;
        timer.start();
        // The run needs the event loop to advance, so events are processed here in turns of up to
        // 20 ms until a report appears. After 120,000 ms, or two minutes, the wait ends and the
        // page is drawn from whatever the service holds then, possibly without a report.
        while (!service->report() && timer.elapsed() < 120'000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return made;
    }();
    return *scene;
}

}  // namespace

std::vector<Screen> checkupScreens() {
    std::vector<Screen> screens;
    screens.push_back({"checkup-start",
                       [] {
                           // Static because the page keeps using it after the lambda returns. With
                           // nothing set it has no report and is not running, which is the start
                           // view.
                           static RecordedCheckup idle;
                           return recordedPage(idle);
                       },
                       kPageSize});
    screens.push_back({"checkup-running",
                       [] {
                           static RecordedCheckup running;
                           running.running = true;
                           running.category = CheckCategory::security;
                           // Seven of 24 checks are done, so the progress is drawn at a little
                           // under a third.
                           running.completed = 7;
                           running.planned = 24;
                           return recordedPage(running);
                       },
                       kPageSize});
    // The first build can block for up to two minutes while the checkup runs. No keeper is
    // attached, since the scene is not owned by the page.
    screens.push_back({"checkup-report-live", [] { return pageWithChrome(liveScene()); }, kPageSize});
    screens.push_back({"checkup-report-recorded",
                       [] {
                           static RecordedCheckup recorded;
                           // The object survives between builds, but the report is made again each
                           // time, so its age still counts from the current build.
                           recorded.held = recordedReport();
                           return recordedPage(recorded);
                       },
                       {1080, 1500}});
    screens.push_back({"checkup-sheet",
                       [] {
                           static RecordedCheckup recorded;
                           recorded.held = recordedReport();
                           // Index 4 is the time since restart, a warning that carries a Restart
                           // action. The result is copied into the argument, so the opened sheet
                           // has its own value apart from the held report.
                           return recordedPage(recorded, recorded.held->results[4]);
                       },
                       kPageSize});
    return screens;
}

}  // namespace vantry

#include "CheckupScreens.moc"
