#include "app/views/DesktopPageTable.h"

#include "app/services/AppShellServicing.h"
#include "app/services/VantryModel.h"
#include "ask/services/AskState.h"
#include "ask/views/AskThreadView.h"
#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppProfileView.h"
#include "apps/views/DesktopAppsView.h"
#include "apps/views/StartupListView.h"
#include "apps/views/UpdatesListView.h"
#include "ai/views/AISectionView.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "browsers/BrowserWording.h"
#include "devices/views/DesktopDevicesView.h"
#include "browsers/services/BrowserState.h"
#include "browsers/views/DesktopBrowserProfilesView.h"
#include "browsers/views/DesktopBrowsersView.h"
#include "checkup/CheckRegistry.h"
#include "checkup/views/CheckupPage.h"
#include "clean/views/CleanSectionView.h"
#include "disk/services/DiskServicing.h"
#include "disk/services/DiskState.h"
#include "docket/views/DocketBand.h"
#include "disk/views/DiskSectionView.h"
#include "developer/views/DesktopDeveloperView.h"
#include "helper/services/MaintenanceServicing.h"
#include "leftovers/views/LeftoversPage.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "network/services/NetworkServicing.h"
#include "network/views/DesktopNetworkView.h"
#include "overview/services/OverviewState.h"
#include "platform/Places.h"
#include "ui/views/KitEnvironment.h"

#include <QPointer>

#include <memory>

#include <unistd.h>
#include "running/views/RunningAppsView.h"
#include "app/services/PermissionsState.h"
#include "app/views/HelperApprovalPrompt.h"
#include "app/views/OverviewGrid.h"
#include "app/views/PermissionRequestBanner.h"
#include "app/views/SectionPlaceholderPage.h"
#include "tweaks/views/DesktopSystemView.h"
#include "tweaks/views/DialogSettingsPage.h"
#include "tweaks/views/DockSettingsPage.h"
#include "tweaks/views/FinderSettingsPage.h"
#include "tweaks/views/KeyboardSettingsPage.h"
#include "tweaks/views/ScreenshotSettingsPage.h"
#include "tweaks/views/SystemLedgerPage.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "quicktools/views/ToolboxSection.h"
#include "app/views/PresentationCard.h"
#include "quicktools/views/AwakeOptionsView.h"

namespace vantry {

namespace {

// The startup items, once onboarding no longer holds the probes back.
void scanStartupItems(const AppServices& services, VantryModel& model) {
    if (services.apps && !model.needsOnboarding()) services.apps->readStartupItems();
}

// The overview shows today's awake hours: each opening reads the power log again.
void enterOverview(const AppServices& services, VantryModel& model) {
    scanStartupItems(services, model);
    model.overview().askAwakeReading();
}

// The updates page checks by itself once per run, and not during a check.
void checkUpdatesOnce(const AppServices& services, VantryModel& model) {
    AppsState& apps = model.apps();
    if (apps.updatesAutoChecked || apps.updatesChecking() || !services.apps) return;
    apps.updatesAutoChecked = true;
    services.apps->checkForUpdates();
}

// The Clean page, told about Full Disk Access through the permissions state.
// Linux has no such gate (it counts as granted), so only a status recorded
// as anything but granted asks for it: nothing is asked before the probes.
QWidget* makeCleanPage(VantryModel& model) {
    PermissionsState& permissions = model.permissions();
    CleanPageContext context;
    context.fullDiskAccessMissing = [&permissions] {
        return permissions.known().contains(PermissionID::fullDiskAccess) &&
               permissions.status(PermissionID::fullDiskAccess) != PermissionStatus::granted;
    };
    context.accessBanner = [&model]() -> QWidget* {
        return new PermissionRequestBanner(
            model, PermissionID::fullDiskAccess,
            {QObject::tr("Let Vantry see the whole computer first"),
             QObject::tr("Mail, Messages and iPhone backups are shut to it right now, and they are often the biggest "
                         "things on a computer. Allow them and the first number you see is the true one.")},
            PermissionRequestBanner::Tone::invitation, PermissionRequestBanner::Layout::inline_);
    };
    auto* page = new CleanSectionView(std::move(context));
    QObject::connect(&permissions, &PermissionsState::knownChanged, page, &CleanSectionView::permissionsChanged);
    return page;
}

// The Leftovers page over the leftovers state the disk state carries; the
// access banner is the clean page's kind, asking for the wide scan scope.
QWidget* makeLeftoversPage(VantryModel& model) {
    PermissionsState& permissions = model.permissions();
    LeftoversPageContext context;
    context.leftovers = &model.disk();
    context.settings = &model.settings();
    context.home = Places::current().home();
    context.fullDiskAccessMissing = [&permissions] {
        return permissions.known().contains(PermissionID::fullDiskAccess) &&
               permissions.status(PermissionID::fullDiskAccess) != PermissionStatus::granted;
    };
    context.fullDiskAccessGranted = [&permissions] {
        return permissions.known().contains(PermissionID::fullDiskAccess) &&
               permissions.status(PermissionID::fullDiskAccess) == PermissionStatus::granted;
    };
    context.accessBanner = [&model]() -> QWidget* {
        return new PermissionRequestBanner(
            model, PermissionID::fullDiskAccess,
            {QObject::tr("Let Vantry read every app's folders first"),
             QObject::tr("Most of what apps leave behind sits in folders the system keeps shut. Allow them and Vantry "
                         "can say what is really there, instead of what it was allowed to see.")},
            PermissionRequestBanner::Tone::invitation, PermissionRequestBanner::Layout::inline_);
    };
    auto* page = new LeftoversPage(std::move(context));
    QObject::connect(&permissions, &PermissionsState::knownChanged, page, &LeftoversPage::permissionsChanged);
    return page;
}

// The Checkup page over the central model: a verb moves the window to a page
// or restarts through the app (which says itself when that fails), the
// Network page's flag decides whether a verb may go there, and a failed
// export says so in a toast.
QWidget* makeCheckupPage(VantryModel& model) {
    CheckupPageContext context;
    context.maintenance = &model.maintenance();
    context.disk = &model.disk();
    context.diskScan = &model.diskScan();
    context.settings = &model.settings();
    context.actions.networkEnabled = [&model] { return model.settings().features().contains(FeatureFlag::network); };
    context.actions.navigate = [&model](DesktopSection section) { model.navigate(section); };
    // Without the app around it (a bare model) the restart does nothing.
    context.actions.restart = [&model] {
        if (AppShellServicing* shell = model.shell()) shell->restartMac();
    };
    context.showError = [&model](const std::string& text) { model.showToast(text, ToastStyle::error); };
    context.computerName = model.computerName;
    // The table's size; its checks are built without readers, so counting
    // them asks nothing of the system.
    static const int checkCount = static_cast<int>(CheckRegistry::build(CheckRegistry::Readers{}).size());
    context.checkCount = checkCount;
    return new CheckupPage(std::move(context));
}

// The installed apps; a click on one opens its profile on the detail path.
QWidget* makeAppsPage(VantryModel& model) {
    auto* page = new DesktopAppsView(model.apps(), model.disk().trash(), {});
    QPointer<DesktopAppsView> self(page);
    page->setOpenProfile([self](const std::string& id) {
        if (!self) return;
        if (DetailPath* path = DetailPath::of(self)) path->pushRoute(SectionRoute::appProfile(id));
    });
    return page;
}

// An app's profile; "Done" on its receipt takes it off the detail path.
QWidget* makeAppProfile(VantryModel& model, const SectionRoute& route) {
    if (!route.isAppProfile()) return nullptr;
    auto* profile = new AppProfileView(route.appIdentifier(), model.apps(), model.power());
    QPointer<AppProfileView> self(profile);
    profile->setDismiss([self] {
        if (!self) return;
        if (DetailPath* path = DetailPath::of(self)) path->popRoute();
    });
    return profile;
}

// What opens at login, with the helper's prompts for a list that could not be read.
QWidget* makeStartupPage(VantryModel& model) {
    return new StartupListView(model.apps(), model.power(), [&model](StartupReadState state) -> QWidget* {
        if (state == StartupReadState::unreadableHelperOff) return new HelperApprovalPrompt(model);
        // The recheck reads the list again through the apps service the banner's window has.
        auto holder = std::make_shared<QPointer<QWidget>>();
        auto* banner = new PermissionRequestBanner(
            model, PermissionID::privilegedHelper,
            {QObject::tr("This list couldn't be read"),
             QObject::tr("Startup apps and services live in protected system places that Vantry's helper reads. The "
                         "helper is switched on but didn't answer, so what opens at login is unknown rather than "
                         "empty.")},
            PermissionRequestBanner::Tone::warning, PermissionRequestBanner::Layout::stacked, [holder] {
                if (!*holder) return;
                if (AppServices* services = KitEnvironment::of(*holder).services; services && services->apps)
                    services->apps->refreshStartupItems();
            });
        *holder = banner;
        return banner;
    });
}

// The Running page over the model's process, memory and overview states; a
// detail sheet's "See everything running" keeps the window on it.
QWidget* makeRunningPage(VantryModel& model) {
    RunningAppsView::Context context;
    context.process = &model.process();
    context.memory = &model.memory();
    context.overview = &model.overview();
    context.seeEverything = [&model] { model.navigate(DesktopSection::appsRunning); };
    return new RunningAppsView(std::move(context));
}

// The System page; a row pushes its group's page or the ledger page.
QWidget* makeSystemPage(VantryModel&) {
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto* page = new DesktopSystemView([holder](std::optional<SystemGroup> group) {
        if (!*holder) return;
        if (DetailPath* path = DetailPath::of(*holder))
            path->pushRoute(group ? SectionRoute::systemGroup(*group) : SectionRoute::systemLedger());
    });
    *holder = page;
    return page;
}

// The pages the System page pushes; groups without a page here show nothing.
QWidget* makeSystemDestination(VantryModel& model, const SectionRoute& route) {
    QPointer<VantryModel> owner(&model);
    SystemToast toast = [owner](const std::string& text, ToastStyle style, std::optional<std::string> symbol) {
        if (owner) owner->showToast(text, style, std::move(symbol));
    };
    if (route.isSystemLedger()) return new SystemLedgerPage(std::move(toast));
    if (route.isSystemGroup() && route.group() == SystemGroup::keyboard) return new KeyboardSettingsPage(std::move(toast));
    if (route.isSystemGroup() && route.group() == SystemGroup::finder) return new FinderSettingsPage(std::move(toast));
    if (route.isSystemGroup() && route.group() == SystemGroup::dock) return new DockSettingsPage(std::move(toast));
    if (route.isSystemGroup() && route.group() == SystemGroup::dialogs) return new DialogSettingsPage(std::move(toast));
    if (route.isSystemGroup() && route.group() == SystemGroup::screenshots) return new ScreenshotSettingsPage;
    return nullptr;
}

// What both browser pages are given: the state, the Full Disk Access banner
// with the shared words, and whether that permission is granted (Linux has
// no such gate: only a status recorded as something else asks for it).
BrowserPageContext browserPageContext(VantryModel& model) {
    BrowserPageContext context;
    context.state = &model.browsers();
    PermissionsState& permissions = model.permissions();
    context.fullDiskAccessGranted = [&permissions] {
        return permissions.known().contains(PermissionID::fullDiskAccess) &&
               permissions.status(PermissionID::fullDiskAccess) == PermissionStatus::granted;
    };
    context.accessBanner = [&model](std::function<void()> onRecheck) -> QWidget* {
        return new PermissionRequestBanner(model, PermissionID::fullDiskAccess,
                                           {QObject::tr(BrowserWording::accessBannerTitle().c_str()),
                                            QObject::tr(BrowserWording::accessBannerMessage().c_str())},
                                           PermissionRequestBanner::Tone::warning,
                                           PermissionRequestBanner::Layout::stacked, std::move(onRecheck));
    };
    return context;
}

template <class Page>
QWidget* makeBrowserPage(VantryModel& model) {
    auto* page = new Page(browserPageContext(model));
    QObject::connect(&model.permissions(), &PermissionsState::knownChanged, page, &Page::permissionsChanged);
    return page;
}

// Each appearance of a browser page reads the profiles again (a profile or an
// extension added since the last look shows), unless a scan runs.
void scanBrowsers(const AppServices& services, VantryModel& model) {
    if (model.browsers().scanning() || !services.browsers) return;
    services.browsers->scan();
}

// The AI page over the AI and process states; Browse raises the transcripts sheet.
QWidget* makeAIPage(VantryModel& model) {
    AIPageContext context;
    context.fleet.ai = &model.ai();
    context.fleet.process = &model.process();
    context.fleet.home = Places::current().home();
    context.fleet.user = static_cast<std::uint32_t>(getuid());
    context.browseTranscripts = [owner = QPointer(&model)] {
        if (owner) owner->setShowTranscripts(true);
    };
    return new AISectionView(std::move(context));
}

// The Tools page; its two popovers hold the Keep Awake options and the
// presentation card.
QWidget* makeToolboxPage(VantryModel& model) {
    QuickToolPopoverContent content = [&model](QuickToolID tool, std::function<void()> dismiss) -> QWidget* {
        if (tool == QuickToolID::awake) return new AwakeOptionsView(model.quickTools(), std::move(dismiss));
        if (tool == QuickToolID::present) return new PresentationCard(model, std::move(dismiss));
        return nullptr;
    };
    return new ToolboxSection(model.quickTools(), model.network(), std::move(content));
}

}  // namespace

DetailPath* DetailPath::of(const QWidget* widget) {
    for (QWidget* at = const_cast<QWidget*>(widget); at; at = at->parentWidget()) {
        if (auto* path = dynamic_cast<DetailPath*>(at)) return path;
    }
    return nullptr;
}

DesktopPage DesktopPageTable::page(DesktopSection section) {
    DesktopPage page;
    page.make = [section](VantryModel&) -> QWidget* { return new SectionPlaceholderPage(section); };
    // Entry loading of the services the app has; the quick tools and Ask
    // entries join with their services.
    switch (section) {
        case DesktopSection::dashboard:
            page.make = [](VantryModel& model) -> QWidget* { return new OverviewGrid(model); };
            page.enter = enterOverview;
            break;
        case DesktopSection::startup:
            page.make = makeStartupPage;
            page.enter = scanStartupItems;
            break;
        case DesktopSection::disk:
            page.make = [](VantryModel& model) -> QWidget* {
                // A disk short of space names what the updates waiting need.
                const OverviewState* overview = &model.overview();
                return new DiskSectionView(model.diskScan(), &model.power(),
                                           [overview] { return waitingDownloadBytes(overview->pendingUpdates()); });
            };
            // The volume list, and the clean history when none is loaded yet.
            page.enter = [](const AppServices& services, VantryModel&) {
                if (services.disk) services.disk->refreshVolumes();
            };
            break;
        case DesktopSection::developer:
            page.make = [](VantryModel& model) -> QWidget* {
                return new DesktopDeveloperView(
                    {&model.disk(), &model.settings(), Places::current().home(), &model.tools(), &model.apps()});
            };
            page.enter = [](const AppServices& services, VantryModel&) {
                if (!services.disk) return;
                services.disk->scanDeveloperTools();
                services.disk->scanConfig();
                services.disk->scanEnvironment();
            };
            break;
        case DesktopSection::leftovers:
            page.make = makeLeftoversPage;
            page.enter = [](const AppServices& services, VantryModel&) {
                if (services.disk) services.disk->scanConfig();
            };
            break;
        case DesktopSection::updates:
            page.make = [](VantryModel& model) -> QWidget* { return new UpdatesListView(model.apps()); };
            page.enter = checkUpdatesOnce;
            break;
        case DesktopSection::apps:
            page.make = makeAppsPage;
            page.destination = makeAppProfile;
            // The installed-apps list, unless a scan is fresh.
            page.enter = [](const AppServices& services, VantryModel&) {
                if (services.apps) services.apps->refreshIfStale();
            };
            break;
        case DesktopSection::clean: page.make = makeCleanPage; break;
        case DesktopSection::system:
            page.make = makeSystemPage;
            page.destination = makeSystemDestination;
            break;
        case DesktopSection::browserExtensions:
            page.make = makeBrowserPage<DesktopBrowsersView>;
            page.enter = scanBrowsers;
            break;
        case DesktopSection::browserProfiles:
            page.make = makeBrowserPage<DesktopBrowserProfilesView>;
            page.enter = scanBrowsers;
            break;
        case DesktopSection::devices:
            page.make = [](VantryModel& model) -> QWidget* {
                return new DesktopDevicesView(model.devices(), Places::current().home());
            };
            break;
        case DesktopSection::appsRunning:
            page.make = makeRunningPage;
            // Who kept the machine awake today is among what it weighs.
            page.enter = [](const AppServices&, VantryModel& model) { model.overview().askAwakeReading(); };
            break;
        case DesktopSection::network:
            page.make = [](VantryModel& model) -> QWidget* {
                return new DesktopNetworkView(model.network(), model.process(), model.vitals());
            };
            // Fresh sockets and usage as the page comes on screen.
            page.enter = [](const AppServices& services, VantryModel&) {
                if (!services.network) return;
                services.network->refreshSockets();
                services.network->refreshUsage();
            };
            break;
        case DesktopSection::fleet: page.make = makeAIPage; break;
        case DesktopSection::ask:
            page.make = [](VantryModel& model) -> QWidget* {
                return new AskThreadView(model.ask(), [&model](DesktopSection section) { model.navigate(section); });
            };
            break;
        case DesktopSection::toolbox:
            page.make = makeToolboxPage;
            // The switches read back and fresh sockets for the ports menu, each time it shows.
            page.enter = [](const AppServices& services, VantryModel&) {
                if (services.quickTools) services.quickTools->refreshSwitchStates();
                if (services.network) services.network->refreshSockets();
            };
            break;
        case DesktopSection::checkup:
            page.make = makeCheckupPage;
            page.enter = [](const AppServices& services, VantryModel&) {
                if (services.maintenance) services.maintenance->refresh();
            };
            break;
        default: break;
    }
    return page;
}

}  // namespace vantry
