/*
 * Makes the catalogue's Developer screens as a list of functions, so the gallery's machine is not
 * read until a screen is built. Each page gets fresh state objects, filled from readings that
 * function-local statics keep between screens, and then owns them. The Tools builder also runs a
 * callback once the page exists and its sub-tab is chosen; through it a screen puts recorded
 * answers in place of the machine's, or opens a further view.
 */
#include "gallery/DeveloperScreens.h"

#include "gallery/GalleryEnvironment.h"

#include "gallery/GalleryMachine.h"

#include "apps/BrewInventory.h"
#include "apps/RuntimeInventory.h"
#include "developer/ContainerInventory.h"
#include "developer/DevToolsInventory.h"
#include "developer/DeveloperStorage.h"
#include "developer/DotfileScanner.h"
#include "developer/GlobalPackages.h"
#include "developer/ToolchainPackages.h"
#include "developer/services/ToolsService.h"
#include "developer/services/ToolsState.h"
#include "developer/views/DesktopToolsView.h"
#include "processes/CommandPresence.h"
#include "developer/LoginShellEnvironment.h"
#include "developer/views/DesktopConfigView.h"
#include "developer/views/DesktopDeveloperView.h"
#include "disk/services/DiskState.h"
#include "model/EnvCategory.h"
#include "model/services/SettingsState.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"

namespace vantry {

namespace {

constexpr QSize kPageSize{1080, 820};

// Where the gallery's computer's shell finds a program; empty when it has none.
std::string locateHere(std::string_view name) { return locateCommand(*GalleryMachine::shared().commands(), name); }

// Read once for all the screens: the gallery's computer's dot-files, login
// environment and crontab.
void readHere(DiskState& disk) {
    // Static, so the scan runs on the first call and later pages are given the same result,
    // whatever has changed in the home since.
    static const auto dotfiles = [] {
        const Places& places = GalleryMachine::shared().places();
        return DotfileScanner::scan(places.home(), DotfileScanner::configFolders(places));
    }();
    static const auto variables =
        LoginShellEnvironment::capture(*GalleryMachine::shared().commands(), GalleryMachine::kLoginShell);
    static const auto jobs = CrontabReader::read(*GalleryMachine::shared().commands());
    static const auto origins = exportOrigins(GalleryMachine::shared().places().home());
    disk.setDotfiles(dotfiles);
    disk.setEnvVars(variables);
    disk.setCronJobs(jobs);
    disk.setEnvOrigins(origins);
}

// The state is filled before the page is made, so the constructor already finds the readings
// there. The local root stays alive through both steps and is gone once the page is returned.
QWidget* configPage(ConfigSubTab tab) {
    const ComputersSystemRoot root;
    auto* disk = new DiskState;
    auto* settings = new SettingsState;
    readHere(*disk);
    DeveloperPageContext context{disk, settings, GalleryMachine::shared().places().home()};
    auto* page = new DesktopDeveloperView(context);
    // The page was given raw pointers, so it must not outlive these objects. Qt deletes children
    // from the base-class destructor, after the page's own destructor has run, which keeps the
    // state alive until then.
    disk->setParent(page);
    settings->setParent(page);
    page->setTab(DevSubTab::config);
    // content() is the Config view only once the line above has switched tabs; with another view
    // there the cast gives null and the sub-tab stays as it was.
    if (auto* config = qobject_cast<DesktopConfigView*>(page->content())) config->setTab(tab);
    return page;
}

// Read once for all the screens: this machine's runtimes, developer tools and global packages.
void readToolsHere(DiskState& disk, ToolsState& tools) {
    static const LocateTool locate = [](std::string_view name) { return locateHere(name); };
    static const auto runtimes = [] {
        const ComputersSystemRoot root;
        return AppsScanner::detectRuntimes(*GalleryMachine::shared().commands());
    }();
    static const auto devTools = [] {
        const Places& places = GalleryMachine::shared().places();
        return scanDevTools(places.home(), places.systemRoot(), places.homebrewPrefixes(), directorySizeGB());
    }();
    static const auto globals = GlobalPackages::list(*GalleryMachine::shared().commands(), locate);
    disk.setRuntimes(runtimes);
    disk.setDevTools(devTools);
    tools.setGlobalPackages(globals);
}

// The Tools page over this machine's tools; `arrange` opens what the screen shows.
QWidget* toolsPage(ToolsSubTab tab, std::function<void(DesktopToolsView&, ToolsState&, DiskState&)> arrange = {}) {
    const ComputersSystemRoot root;
    auto* disk = new DiskState;
    auto* settings = new SettingsState;
    auto* tools = new ToolsState;
    readToolsHere(*disk, *tools);
    DeveloperPageContext context{disk, settings, GalleryMachine::shared().places().home(), tools};
    auto* page = new DesktopDeveloperView(context);
    disk->setParent(page);
    settings->setParent(page);
    tools->setParent(page);
    // No main tab is set here, so this relies on a new page opening with the Tools view. With
    // other content the cast gives null, and the page comes back without its sub-tab or arrange
    // applied and without an error.
    if (auto* view = qobject_cast<DesktopToolsView*>(page->content())) {
        view->setTab(tab);
        // Last, so what it sets overrides the machine's readings. The test is needed because
        // calling an empty std::function throws, and some screens pass none.
        if (arrange) arrange(*view, *tools, *disk);
    }
    return page;
}

// Recorded npm and yarn answers (this machine may have no global packages),
// read by the real readers; "Check updates" found two newer versions and one
// update is running.
void recordedGlobals(ToolsState& tools) {
    std::vector<GlobalPackage> packages;
    GlobalPackages::readJSON(R"({"dependencies":{"eslint":{"version":"8.57.0"},"typescript":{"version":"5.4.5"},)"
                             R"("@angular/cli":{"version":"17.3.7"},"prettier":{"version":"3.2.5"}}})",
                             "npm", packages);
    GlobalPackages::readYarn("info \"create-react-app@5.0.1\" has binaries:\ninfo \"@vue/cli@5.0.8\" has binaries:\n",
                             packages);
    GlobalPackages::sort(packages);
    for (auto& package : packages) {
        // Covers the three outcomes of a check: eslint 8.57.0 and @vue/cli 5.0.8 have something
        // newer, typescript's latest equals its installed 5.4.5, and the other three packages get
        // no latest version.
        if (package.name == "eslint") package.latest = "9.3.0";
        if (package.name == "typescript") package.latest = "5.4.5";
        if (package.name == "@vue/cli") package.latest = "5.0.9";
    }
    tools.setGlobalPackages(std::move(packages));
    tools.setGlobalsBusy({{"npm:prettier", "Updating"}});
}

// Recorded `brew list --versions` and `brew outdated --json=v2` answers read
// by the real Homebrew reader (this machine has no Homebrew); one update runs
// and two items are selected.
void recordedBrew(ToolsState& tools) {
    // Parsed first because both listings take it: node 22.2.0 meets 22.3.0, openssl@3 3.3.0 meets
    // 3.3.1 and firefox 126.0 meets 127.0, while git, jq, wget and visual-studio-code have no
    // entry.
    const auto outdated = AppsScanner::parseBrewOutdated(
        R"({"formulae":[{"name":"node","current_version":"22.3.0"},{"name":"openssl@3","current_version":"3.3.1"}],)"
        R"("casks":[{"name":"firefox","current_version":"127.0"}]})");
    auto items = AppsScanner::parseBrewListing("git 2.45.1\njq 1.7.1\nnode 22.2.0\nopenssl@3 3.3.0\nwget 1.24.5\n", false,
                                               outdated);
    auto casks = AppsScanner::parseBrewListing("firefox 126.0\nvisual-studio-code 1.90.0\n", true, outdated);
    items.insert(items.end(), casks.begin(), casks.end());
    std::stable_sort(items.begin(), items.end(), BrewItem::precedes);
    tools.setBrewItems(std::move(items));
    tools.setBusy({{"formula:openssl@3", "Updating openssl@3"}});
}

// The first version manager this machine's runtimes name, else nvm.
std::string managedToolchain(const DiskState& disk) {
    // Reads the runtimes from the page's state, so that must be filled before this is called. The
    // order of the runtimes decides: the first with a manager wins, and those without one are
    // passed over.
    for (const auto& runtime : disk.runtimes()) {
        if (runtime.managerToolId) return *runtime.managerToolId;
    }
    return "nvm";
}

}  // namespace

std::vector<Screen> developerScreens() {
    // The functions capture nothing, so the list can be kept after this returns, and each call
    // makes a new page. Screens whose names end in "recorded" show recorded answers; the others
    // show what the machine gives.
    return {
        {"developer-config-dotfiles", [] { return configPage(ConfigSubTab::dotfiles); }, kPageSize},
        {"developer-config-env", [] { return configPage(ConfigSubTab::env); }, kPageSize},
        {"developer-config-cron", [] { return configPage(ConfigSubTab::cron); }, kPageSize},
        {"developer-tools-runtimes", [] { return toolsPage(ToolsSubTab::languages); }, kPageSize},
        {"developer-tools-global", [] { return toolsPage(ToolsSubTab::global); }, kPageSize},
        {"developer-tools-toolchain",
         [] {
             return toolsPage(ToolsSubTab::languages, [](DesktopToolsView& view, ToolsState& tools, DiskState& disk) {
                 const std::string toolchain = managedToolchain(disk);
                 const Places& places = GalleryMachine::shared().places();
                 const ToolchainPackages::Roots roots{places.home(), places.systemRoot(), places.homebrewPrefixes()};
                 auto packages = ToolchainPackages::list(toolchain, roots, *GalleryMachine::shared().commands(),
                                                         [](std::string_view name) { return locateHere(name); },
                                                         directorySizeGB());
                 // Stored under the same name that inspect() is given next, so the packages are in
                 // the state before the view turns to them.
                 tools.changeToolPackages([&](auto& map) { map[toolchain] = std::move(packages); });
                 view.inspect(toolchain);
             });
         },
         kPageSize},
        {"developer-tools-global-recorded",
         [] {
             return toolsPage(ToolsSubTab::global,
                              [](DesktopToolsView&, ToolsState& tools, DiskState&) { recordedGlobals(tools); });
         },
         kPageSize},
        {"developer-tools-homebrew-recorded",
         [] {
             return toolsPage(ToolsSubTab::homebrew, [](DesktopToolsView& view, ToolsState& tools, DiskState&) {
                 recordedBrew(tools);
                 // The ids are the kind, a colon and the name. One selected item has an update
                 // waiting (node) and one has none (git).
                 view.setSelectedBrew({"formula:node", "formula:git"});
             });
         },
         kPageSize},
        {"developer-tools-homebrew-install-recorded",
         [] {
             return toolsPage(ToolsSubTab::homebrew, [](DesktopToolsView& view, ToolsState& tools, DiskState&) {
                 recordedBrew(tools);
                 // A recorded `brew search wget` answer, read by the real reader.
                 auto results = ToolsService::parseBrewSearch("==> Formulae\nwget\nwget2\nwgetpaste\n==> Casks\nwget-gui\n");
                 tools.setBrewSearchResults(results.names);
                 tools.setBrewSearchCasks(results.casks);
                 // Comes after recordedBrew, which marks openssl@3 as busy; here a whole new map
                 // is given with the install alone. The key begins with "brew", not with "formula"
                 // as for an installed item.
                 tools.setBusy({{"brew:wget2", "Installing wget2"}});
                 view.showInstall(true);
             });
         },
         kPageSize},
        {"developer-tools-docker",
         [] {
             return toolsPage(ToolsSubTab::docker, [](DesktopToolsView&, ToolsState& tools, DiskState&) {
                 // Inside this screen's own callback, so the container tools are asked only if
                 // this screen is built, and then once.
                 static const auto found = ContainerInventory::scan(*GalleryMachine::shared().commands(),
                                                                    [](std::string_view name) { return locateHere(name); });
                 tools.setContainerImages(found.images);
                 tools.setContainers(found.containers);
                 tools.setDockerAvailable(found.dockerInstalled);
                 tools.setDockerRunning(found.dockerRunning);
                 tools.setContainerCli(found.cli);
             });
         },
         kPageSize},
        {"developer-tools-uninstall-confirmation-recorded",
         [] {
             return toolsPage(ToolsSubTab::global, [](DesktopToolsView& view, ToolsState& tools, DiskState&) {
                 recordedGlobals(tools);
                 // front() needs a list that is not empty. The recorded one has six packages,
                 // whereas the machine's own may have none.
                 view.askUninstallGlobal(tools.globalPackages().front());
             });
         },
         kPageSize},
    };
}

}  // namespace vantry
