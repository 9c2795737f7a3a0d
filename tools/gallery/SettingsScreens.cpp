/*
 * Builds the settings window on each tab from a model filled with invented permissions and
 * preferences, plus one page of the settings kit's pieces. The window screens go through
 * settingsOn(), which sets a common baseline, lets the screen's SettingsLook change it, and then
 * creates the window and hands it the model. The other helpers supply what particular tabs show:
 * kept caches, watched folders and autopilot sweeps. They run when a page is built, not when the
 * list is made.
 */
#include "gallery/SettingsScreens.h"

#include "app/services/LocalizationManager.h"
#include "app/services/VantryModel.h"
#include "clean/CleanLedgerStore.h"
#include "clean/services/CleanService.h"
#include "developer/services/ToolsState.h"
#include "gallery/GalleryMachine.h"
#include "model/services/AppServices.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "platform/PreferenceDomain.h"
#include "platform/SystemRoot.h"
#include "app/services/AutopilotState.h"
#include "app/services/PermissionsState.h"
#include "app/views/SettingsWindow.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/Hairline.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsPaneIllustration.h"
#include "ui/views/SettingsRowLabel.h"
#include "ui/views/WindowGround.h"

#include <QVBoxLayout>

#include <filesystem>

namespace vantry {

namespace {

// The order in the state only: the gallery stores nothing.
void setToolOrder(VantryModel& model, std::vector<QuickToolID> order) {
    // The values are copied, changed in one place and written back whole, so the other quick tool
    // values stay as they were.
    QuickToolsValues values = model.quickTools().values();
    values.order = std::move(order);
    model.quickTools().setValues(values);
}

// What a screen of the settings window starts from beyond the tab.
struct SettingsLook {
    // The defaults describe the plain case: helper approved, nothing more to fill in, no services
    // override. Screens name just the fields they change, and designated initializers must follow
    // the order of declaration here. The services are borrowed and must outlive the window.
    PermissionStatus helper = PermissionStatus::granted;
    std::function<void(VantryModel&)> fill;
    AppServices* services = nullptr;
    MenuBarHost menuBar;
};

// Returns a window that owns its model and its localization, so whoever deletes the window frees
// all three.
QWidget* settingsOn(SettingsTab tab, SettingsLook look = {}) {
    auto* model = new VantryModel;
    model->setSettingsTab(tab);
    model->settings().setLaunchAtLogin(true);
    model->tools().setPreferredEditor("Visual Studio Code");
    setToolOrder(*model, defaultToolOrder());
    auto& permissions = model->permissions();
    permissions.record(PermissionID::fullDiskAccess, PermissionStatus::granted);
    permissions.record(PermissionID::notifications, PermissionStatus::denied);
    permissions.record(PermissionID::privilegedHelper, look.helper);
    // Runs after the baseline so that a screen can overrule it, as the one without a tray does
    // when it turns notifications from denied to granted. It runs before the window is created, so
    // the window starts from the final values.
    if (look.fill) look.fill(*model);
    auto* localization = new LocalizationManager({"en", "de", "fr"});
    // The names are fixed, so the page doesn't depend on the editors installed. The list includes
    // the preferred editor set above; keep the two in step.
    auto* window = new SettingsWindow(*model, localization, [] {
        return std::vector<std::string>{"Kate", "Text Editor", "Visual Studio Code"};
    });
    // On the scroll area: the screen's own scheme replaces the window's overrides.
    if (look.services) {
        // findChild() answers null when there is no such child, so this depends on the window
        // having created its scroll area in its constructor.
        KitEnvironment::setOverrides(window->findChild<ClearScrollArea*>(), EnvironmentOverrides{.services = look.services});
    }
    window->setMenuBarHost(look.menuBar);
    // The window was handed the model by reference and must not outlive it. As children, the model
    // and the localization are deleted along with the window.
    model->setParent(window);
    localization->setParent(window);
    window->present();
    return window;
}

// A clean service whose keep list holds a few caches of this machine, in a
// ledger domain of the gallery's own (the user's keep list is never touched).
AppServices* keptOnThisMachine() {
    // Built on the first call and shared by every later one, in both schemes. Being static, the
    // service and the struct pointing to it outlast each window that borrows them.
    static std::unique_ptr<CleanService> service;
    static AppServices services;
    if (!service) {
        auto domain = std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.gallery.keeplist");
        // Clears what an earlier run left in the domain, so the keep list holds exactly the three
        // paths below. It must come before keep().
        domain->removeAll();
        auto ledgers = std::make_shared<CleanLedgerStore>(domain);
        // Caches of the gallery's computer.
        const std::string home = GalleryMachine::shared().home();
        // The paths are only put together from the home folder; whether they exist is not checked
        // here.
        const std::vector<std::string> paths{home + "/.cache/gimp", home + "/.cache/mozilla",
                                             home + "/.cache/org.example.OrreryWorkbench"};
        ledgers->keep(paths);
        CleanServiceParts parts;
        parts.ledgers = ledgers;
        // Fixed answers replace the real checks: the helper counts as not approved, other apps'
        // data as readable, and scan durations are dropped.
        parts.helperApproved = [] { return false; };
        parts.readsOtherAppData = [] { return true; };
        parts.recordScanDurations = [](const auto&) {};
        service = std::make_unique<CleanService>(std::move(parts));
        // Loads the ledger after the paths were kept; loaded earlier, it would lack them.
        service->hydrate(ledgers->load());
        // A plain pointer into the static service, which keeps ownership.
        services.clean = service.get();
    }
    return &services;
}

// Folders of this machine that hold projects.
std::vector<std::string> watchedOnThisMachine() {
    std::vector<std::string> folders;
    for (const std::string& path : {std::string("/work/main"), std::string("/work/wt"), homeFolder() + "/Projects",
                                    homeFolder() + "/src"}) {
        // With an error code, is_directory() answers false for a missing or unreadable path
        // instead of throwing, so such folders are skipped.
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) folders.push_back(path);
    }
    // When none of the four exists, two fixed paths are listed so that the page still has rows.
    // They are not checked, and the long one shows how a row copes with a deep path.
    if (folders.empty()) folders = {homeFolder() + "/Projects", "/srv/build/very/long/path/of/nested/workspaces/web-app"};
    return folders;
}

// A recorded autopilot day: three sweeps at fixed hours of today.
void recordedAutopilotDay(VantryModel& model) {
    // Rounding the system clock down to whole days gives the start of the day in UTC, and the
    // sweeps count from there: 9 hours and 12 minutes make 09:12 UTC.
    const auto midnight = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    model.autopilot().setTodaySweeps({
        AutopilotSweep{UUID::random(), midnight + std::chrono::hours(9) + std::chrono::minutes(12),
                       "Idle sweep \u00B7 orphans + leftovers", 1.6},
        AutopilotSweep{UUID::random(), midnight + std::chrono::hours(13) + std::chrono::minutes(47),
                       "Tight sweep \u00B7 3 orphaned language servers", 0.8},
        AutopilotSweep{UUID::random(), midnight + std::chrono::hours(17) + std::chrono::minutes(5),
                       "Pre-clear before a predicted spike", 2.4},
    });
}

// Needs no model or services, and has the signature Screen::make expects, so the list below names
// it directly.
QWidget* settingsKit() {
    auto* ground = new WindowGround(tokens::surfaceWell);
    auto* column = ground->contentLayout();
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* group = new SettingsGroup;
    // The three labels share one widget that is added to the group as a single row, which is why
    // the hairlines between them are placed by hand.
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(16, 8, 16, 8);
    list->addWidget(new SettingsRowLabel("gearshape", "Panel & Tray", tokens::brand2, QString("3 changes")));
    list->addWidget(new Hairline);
    list->addWidget(new SettingsRowLabel("power", "Start-up", tokens::teal));
    list->addWidget(new Hairline);
    list->addWidget(new SettingsRowLabel("folder", "Screenshots", tokens::amber, QString("1 issue"), true));
    group->addRow(rows);
    column->addWidget(group);
    column->addWidget(new SettingsPaneIllustration(SettingsPaneDepiction{
        {"General", "Appearance", "Notifications", "Privacy", "Lock Screen"},
        0,
        "Startup apps and services",
        "Apps listed here can run in the background without asking for your password.",
        3,
        1}));
    // Takes the spare height, so the pieces keep their own and stay at the top.
    column->addStretch(1);
    return ground;
}

}  // namespace

// The windows are all 720 wide; tabs with longer content get a greater height in place of 640, so
// that more of it fits in the picture.
std::vector<Screen> settingsScreens() {
    const QSize window{720, 640};
    return {
        {"settings-general", [] { return settingsOn(SettingsTab::general); }, window},
        {"settings-privacy-helper-approved", [] { return settingsOn(SettingsTab::privacy); }, window},
        {"settings-privacy-helper-switched-off",
         [] { return settingsOn(SettingsTab::privacy, {.helper = PermissionStatus::denied}); }, window},
        {"settings-privacy-helper-not-installed",
         [] { return settingsOn(SettingsTab::privacy, {.helper = PermissionStatus::notDetermined}); }, window},
        {"settings-appearance", [] { return settingsOn(SettingsTab::appearance); }, window},
        {"settings-maintenance",
         [] {
             // The services are fetched inside the function, so the keep list is set up only if
             // this screen is built.
             return settingsOn(SettingsTab::maintenance,
                               {.fill = [](VantryModel& model) {
                                    model.settings().set(&SettingsValues::watchedFolders, watchedOnThisMachine());
                                },
                                .services = keptOnThisMachine()});
         },
         {720, 1500}},
        {"settings-maintenance-empty", [] { return settingsOn(SettingsTab::maintenance); }, {720, 1400}},
        {"settings-autopilot", [] { return settingsOn(SettingsTab::autopilot, {.fill = recordedAutopilotDay}); },
         {720, 1250}},
        {"settings-autopilot-off",
         [] {
             return settingsOn(SettingsTab::autopilot, {.fill = [](VantryModel& model) {
                                   // Copies the values and switches off that one field, leaving
                                   // the rest of the autopilot settings as the model had them.
                                   AutopilotValues values = model.autopilot().values();
                                   values.enabled = false;
                                   model.autopilot().setValues(values);
                               }});
         },
         {720, 1150}},
        {"settings-menu-bar", [] { return settingsOn(SettingsTab::menuBar); }, {720, 1450}},
        {"settings-menu-bar-no-tray",
         [] {
             // Overrules two parts of the baseline: notifications become granted, and four tools
             // replace the default order. The menu bar host has a null first member and a check
             // that answers false.
             return settingsOn(SettingsTab::menuBar, {.fill = [](VantryModel& model) {
                                                          model.permissions().record(PermissionID::notifications,
                                                                                     PermissionStatus::granted);
                                                          setToolOrder(model, {QuickToolID::awake, QuickToolID::dns,
                                                                               QuickToolID::ip, QuickToolID::eject});
                                                      },
                                                      .menuBar = MenuBarHost{nullptr, [] { return false; }}});
         },
         {720, 1250}},
        {"settings-kit", settingsKit, {560, 520}},
    };
}

}  // namespace vantry
