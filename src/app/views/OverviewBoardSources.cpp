#include "app/views/OverviewBoardSources.h"

#include "app/services/AppShellServicing.h"
#include "app/services/LaunchPhases.h"
#include "app/services/VantryModel.h"
#include "browsers/BrowserLaunch.h"
#include "browsers/services/BrowserState.h"
#include "clean/services/CleanServicing.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "docket/services/DocketState.h"
#include "model/services/AppServices.h"
#include "app/services/PermissionsState.h"
#include "ui/views/KitEnvironment.h"
#include "running/views/AppAccentSampling.h"

namespace vantry {

OverviewSources overviewModelSources(VantryModel& model) {
    OverviewSources sources;
    sources.vitals = &model.vitals();
    sources.memory = &model.memory();
    sources.process = &model.process();
    sources.overview = &model.overview();
    sources.cards = &model.overviewCards();
    sources.apps = &model.apps();
    sources.network = &model.network();
    sources.devices = &model.devices();
    // The devices service fills it from its first scan at launch.
    sources.devicesSource = true;
    sources.power = &model.power();
    sources.quickTools = &model.quickTools();
    return sources;
}

std::vector<OverviewVerdict::Task> verdictTasks(const std::vector<DocketTask>& tasks) {
    std::vector<OverviewVerdict::Task> made;
    made.reserve(tasks.size());
    for (const DocketTask& task : tasks) made.push_back({isUrgent(task.kind), task.verdict, task.verdictName});
    return made;
}

OverviewSources overviewBoardSources(VantryModel& model, QPointer<QWidget> view) {
    OverviewSources sources = overviewModelSources(model);
    sources.moreStates = {&model.disk(), &model.diskScan(), &model.permissions(), &model.browsers()};
    sources.readingStates = {&model.docket()};
    // The day strip tints an app's hours with the colour of its icon.
    sources.tileLookups.accents = [](const std::string& path) { return AppAccentSampling::forBundlePath(path); };
    // A board behind a closed window draws nothing; showing it refreshes it.
    // At launch the live cards fill after the first frame (the grid
    // refreshes then), so the window shows without building them first.
    sources.shown = [view] { return view && view->isVisible() && !LaunchPhases::shared().awaitingFirstFrame(); };
    sources.fillMore = [view, &model](OverviewInputs& in) {
        BentoInputs& board = in.board;
        board.emptyingTrash = model.disk().trash().emptyingTrash();
        // The browsers the last scan read (none listed before the first scan),
        // each drawn from its installed desktop entry where it has one.
        const BrowserState& browsers = model.browsers();
        if (browsers.scanned() || browsers.scanning()) {
            board.browsers.emplace();
            std::optional<DesktopApplications> applications;
            auto installed = [&applications]() -> const DesktopApplications& {
                if (!applications) applications.emplace(DesktopApplications::Folders::current().withPackageExports());
                return *applications;
            };
            for (const DetectedBrowser& browser : browsers.detected()) {
                std::string path = BrowserLaunch::appPath(browser, BrowserLaunch::appPaths(), installed);
                board.browsers->push_back({browser.name, std::move(path)});
            }
        }
        board.browsersScanning = browsers.scanning();
        if (const auto& ledger = model.diskScan().ledger()) {
            for (const DiskCategoryTotals& category : ledger->categories) {
                board.ledgerCategories.push_back({category.id, category.totalBytes});
            }
            // The parts are shares of what the user can fill, as the bar spans it.
            board.ledgerCapacityBytes = ledger->usedBytes() + ledger->freeSpace.importantUsageBytes;
        }
        // Linux has no Full Disk Access gate: granted unless a status says otherwise.
        const PermissionsState& permissions = model.permissions();
        board.fullDiskAccessGranted = !permissions.known().contains(PermissionID::fullDiskAccess) ||
                                      permissions.status(PermissionID::fullDiskAccess) == PermissionStatus::granted;
        AppShellServicing* shell = model.shell();
        board.canOpenUpdater = shell && shell->canOpenSystemSettingsPane(SystemSettingsLink::softwareUpdate);
        board.candidates = verdictTasks(model.docket().docket().tasks);
        board.candidatesComplete = model.docket().docket().complete;
        const AppServices* services = view ? KitEnvironment::of(view).services : nullptr;
        if (services && services->clean) {
            for (const CleanRecord& record : services->clean->history().records) {
                board.cleanedBytes.push_back(record.bytesRemoved);
            }
        }
    };
    return sources;
}

}  // namespace vantry
