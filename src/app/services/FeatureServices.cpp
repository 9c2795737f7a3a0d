#include "app/services/FeatureServices.h"

#include "app/services/PermissionsService.h"
#include "app/services/PermissionsState.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryModel.h"
#include "ai/services/AIService.h"
#include "apps/services/AppsState.h"
#include "ask/OwnerFirstName.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "browsers/services/BrowserInventoryService.h"
#include "clean/services/CleanService.h"
#include "developer/services/ToolsService.h"
#include "devices/services/DevicesService.h"
#include "disk/services/DiskState.h"
#include "docket/services/DocketService.h"
#include "docket/services/DocketState.h"
#include "feedback/services/FeedbackClient.h"
#include "feedback/services/FeedbackService.h"
#include "files/ScanScope.h"
#include "helper/services/FanDaemon.h"
#include "model/AuditLog.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "monitoring/services/MemoryService.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "network/services/NetworkService.h"
#include "network/services/NetworkTabState.h"
#include "overview/services/OverviewState.h"
#include "platform/CommandRunner.h"
#include "platform/ComputerName.h"
#include "platform/SettingsPane.h"
#include "platform/qt/Pasteboard.h"
#include "platform/qt/WorkspaceURL.h"
#include "privileged/MaintenanceResult.h"
#include "processes/TrackedProcess.h"
#include "processes/services/ProcessService.h"
#include "quicktools/services/QuickToolsService.h"
#include "running/services/RunningAppsReading.h"
#include "tweaks/services/SystemServices.h"

#include <unistd.h>

namespace vantry {

namespace {

QCoro::Task<std::vector<MaintenanceResult>> helperMaintenance(QPointer<FanDaemon> daemon, std::vector<std::string> ids,
                                                              double timeoutSeconds) {
    if (!daemon) co_return {};
    auto asking = daemon->runMaintenanceAsync(std::move(ids), timeoutSeconds);
    co_return co_await asking;
}

}  // namespace

FeatureServices::FeatureServices(FeatureServicesParts parts)
    : parts_(std::move(parts)), model_(*parts_.model), calls_(*parts_.calls) {}

FeatureServices::~FeatureServices() { releaseServices(); }

void FeatureServices::releaseServices() {
    quickTools_.reset();
    ask_.reset();
    docket_.reset();
    network_.reset();
    browsers_.reset();
    devices_.reset();
    ai_.reset();
}

DocketService& FeatureServices::docket() {
    if (!docket_) {
        QPointer self(this);
        VantryModel& model = model_;
        DocketSources sources;
        sources.vitals = &model.vitals();
        // The microphone is read only where a quick tools service can switch
        // it back on; the app has none yet, so that task stays absent.
        sources.quickTools = nullptr;
        sources.memory = &model.memory();
        sources.process = &model.process();
        sources.overview = &model.overview();
        sources.apps = &model.apps();
        sources.power = &model.power();
        sources.settings = &model.settings();
        sources.clean = &parts_.clean();
        sources.cleanSignals = &parts_.clean();
        sources.readsOtherAppData = [] { return ScanScope::current().readsOtherAppData; };
        sources.canOpenSettingsPane = [](SettingsPane pane) { return SettingsPaneOpener::shared().canOpen(pane); };
        sources.updaterName = [] { return SettingsPaneOpener::shared().updaterName(); };
        DocketReach reach;
        reach.navigate = [self](DesktopSection section) {
            if (self) self->model_.navigate(section);
        };
        reach.showMemoryRescue = [self] {
            if (self) self->model_.setShowMemoryRescue(true);
        };
        reach.clean = &parts_.clean();
        reach.processes = &parts_.processes();
        reach.memory = &parts_.memory();
        reach.apps = &model.apps();
        reach.openFullDiskAccessSettings = [self] {
            if (self) self->parts_.permissions().openSettings(PermissionID::fullDiskAccess);
        };
        // The panes open through the shell: nothing once it is gone.
        reach.openSettingsPane = [self](SettingsPane pane) {
            return self && SettingsPaneOpener::shared().open(pane);
        };
        // The ask field comes forward; a ready model is warmed and suggests.
        // Without a model the Ask page says why, rather than the button doing nothing.
        reach.focusAsk = [self] {
            if (!self) return;
            AskService& ask = self->ask();
            if (self->model_.ask().availability() != AskAvailability::ready) {
                self->model_.navigate(DesktopSection::ask);
                return;
            }
            ask.requestFocus();
            if (AskEngineDriving* engine = ask.makeEngine()) engine->prewarm();
            ask.refreshSuggestions();
        };
        docket_ = std::make_unique<DocketService>(model.docket(), std::move(sources), std::move(reach));
    }
    return *docket_;
}

NetworkService& FeatureServices::network() {
    if (!network_) {
        QPointer self(this);
        NetworkServiceParts parts;
        parts.network = &model_.network();
        parts.process = &model_.process();
        parts.audit = parts_.audit;
        parts.scanner = parts_.netUsageScanner;
        parts.history = parts_.networkHistory;
        parts.reverseDNS = parts_.reverseDNS;
        // No helper client: the app lists sockets from the kernel's tables.
        parts.fanDaemon = nullptr;
        parts.desktopApp = sharedDesktopAppLookup();
        parts.dashboardVisible = [self] { return self && self->model_.dashboardVisible; };
        parts.desktopSection = [self] { return self ? self->model_.desktopSection() : DesktopSection::dashboard; };
        parts.features = [self] { return self ? self->model_.settings().features() : std::set<FeatureFlag>{}; };
        parts.showToast = parts_.showToast;
        network_ = std::make_unique<NetworkService>(std::move(parts));
    }
    return *network_;
}

AskService& FeatureServices::ask() {
    if (!ask_) {
        QPointer self(this);
        AskServiceParts parts;
        parts.state = &model_.ask();
        VantryModel* model = &model_;
        parts.readingInputs = [model] {
            AskReadingInputs in;
            in.vitals = model->vitals().now();
            in.memory = model->memory().snapshot();
            in.swapRateMBs = model->memory().swapRateMBs();
            in.rankings = model->process().rankings();
            in.cleanableGB = model->disk().cleanableGB();
            in.startupItems = model->apps().startupItems();
            in.backgroundServices = model->apps().backgroundServices();
            in.usage = model->network().usage();
            in.sockets = model->network().sockets();
            in.features = model->settings().features();
            in.computerName = computerName();
            return in;
        };
        parts.currentSection = [model] { return model->desktopSection(); };
        parts.navigate = [model](DesktopSection section) { model->navigate(section); };
        parts.firstName = [] { return accountOwnerFirstName(); };
        parts.openPane = [](SettingsPane pane) { return SettingsPaneOpener::shared().open(pane); };
        ask_ = std::make_unique<AskService>(std::move(parts));
    }
    return *ask_;
}

FeedbackService& FeatureServices::feedback() {
    if (!feedback_) {
        QPointer self(this);
        FeedbackService::Hooks hooks;
        hooks.isShown = [self] { return self && self->model_.showFeedback(); };
        hooks.setShown = [self](bool shown) {
            if (self) self->model_.setShowFeedback(shown);
        };
        hooks.openWindow = [self] {
            if (self) self->parts_.openWindow(VantryWindow::dashboard);
        };
        hooks.showToast = [self](const std::string& text, ToastStyle style, const std::string& symbol) {
            if (self) self->model_.showToast(text, style, symbol);
        };
        hooks.grantedPermissions = [self] {
            std::vector<std::string> granted;
            if (!self) return granted;
            const PermissionsState& permissions = self->model_.permissions();
            for (std::size_t index = 0; index < RawNames<PermissionID>::names.size(); ++index) {
                const auto id = static_cast<PermissionID>(index);
                if (permissions.known().contains(id) && permissions.status(id) == PermissionStatus::granted) {
                    granted.emplace_back(rawValue(id));
                }
            }
            return granted;
        };
        hooks.openURL = [](const std::string& url) {
            return openWorkspaceURL(QUrl(QString::fromStdString(url), QUrl::StrictMode));
        };
        hooks.copyText = [](const std::string& text) { copyPlainText(text); };
        const FeedbackRelayEndpoint endpoint = FeedbackRelayEndpoint::fromBuild();
        feedback_ = std::make_unique<FeedbackService>(
            model_.feedback(), *parts_.motion, FeedbackCrashFinder::standard(parts_.commands ? parts_.commands : systemCommandRunner()),
            endpoint, std::make_shared<FeedbackClient>(endpoint.url), std::move(hooks));
    }
    return *feedback_;
}

BrowserInventoryService& FeatureServices::browsers() {
    if (!browsers_) {
        browsers_ = std::make_unique<BrowserInventoryService>(BrowserInventoryService::standardParts(model_.browsers()));
    }
    return *browsers_;
}

AIService& FeatureServices::ai() {
    if (!ai_) {
        QPointer self(this);
        AIServiceParts parts;
        parts.state = &model_.ai();
        parts.audit = parts_.audit.get();
        parts.commands = parts_.commands;
        // Read when an action starts, on the main thread.
        parts.removalPermanent = [self] { return self && self->model_.settings().values().cacheRemovalPermanent; };
        parts.showToast = parts_.showToast;
        ai_ = std::make_unique<AIService>(std::move(parts));
    }
    return *ai_;
}

DevicesService& FeatureServices::devices() {
    if (!devices_) {
        DevicesServiceParts parts = DevicesServiceParts::standard(model_.devices(), parts_.showToast);
        // The process holding a volume is offered to quit by the one rule of
        // whose process, as the latest scan saw it.
        QPointer<VantryModel> model(&model_);
        parts.mayEnd = [model](const ProcessToken& token) {
            const auto& scan = model ? model->process().snapshot() : std::nullopt;
            const TrackedProcess* seen = scan ? scan->process(token.pid) : nullptr;
            return seen && seen->startTime == token.startTime && isUserPausable(*seen, ::getuid());
        };
        devices_ = std::make_unique<DevicesService>(std::move(parts));
    }
    return *devices_;
}

ToolsService& FeatureServices::tools() {
    if (!tools_) {
        ToolsServiceParts parts;
        parts.tools = &model_.tools();
        parts.commands = parts_.commands;
        parts.showToast = parts_.showToast;
        parts.audit = parts_.audit.get();
        QPointer self(this);
        parts.rescanDevSpace = [self] {
            if (self) self->calls_.scanDeveloperTools();
        };
        tools_ = std::make_unique<ToolsService>(std::move(parts));
    }
    return *tools_;
}

QuickToolsService& FeatureServices::quickTools() {
    if (!quickTools_) {
        QPointer self(this);
        QuickToolsServiceParts parts;
        parts.state = &model_.quickTools();
        parts.showToast = parts_.showToast;
        parts.postNotification = [self](const std::string& title, const std::string& body, const std::string& id) {
            if (self) self->parts_.postNotification(title, body, id);
        };
        parts.awakeReminders = [self] { return self && self->model_.settings().values().awakeReminders; };
        parts.tweaks = &parts_.system().tweaks();
        parts.finder = &parts_.system().finder();
        parts.family = parts_.system().family();
        parts.helperApproved = [self] {
            return self && self->parts_.fanDaemon->status() == HelperRegistrationStatus::enabled;
        };
        parts.runHelperTasks = [self](std::vector<std::string> ids, double timeoutSeconds) {
            return helperMaintenance(self ? QPointer<FanDaemon>(self->parts_.fanDaemon) : nullptr, std::move(ids),
                                     timeoutSeconds);
        };
        parts.commands = parts_.commands;
        parts.launcher = parts_.awakeLauncher;
        quickTools_ = std::make_unique<QuickToolsService>(std::move(parts));
    }
    return *quickTools_;
}

}  // namespace vantry
