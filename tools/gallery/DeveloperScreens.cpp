#include "gallery/DeveloperScreens.h"

#include "developer/DotfileScanner.h"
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

// Read once for all the screens: this home's dot-files, environment and crontab.
void readHere(DiskState& disk) {
    static const auto dotfiles = [] {
        const Places& places = Places::current();
        return DotfileScanner::scan(places.home(), DotfileScanner::configFolders(places));
    }();
    static const auto variables = LoginShellEnvironment::capture(*systemCommandRunner(), LoginShellEnvironment::loginShell());
    static const auto jobs = CrontabReader::read(*systemCommandRunner());
    static const auto origins = exportOrigins(Places::current().home());
    disk.setDotfiles(dotfiles);
    disk.setEnvVars(variables);
    disk.setCronJobs(jobs);
    disk.setEnvOrigins(origins);
}

QWidget* configPage(ConfigSubTab tab) {
    auto* disk = new DiskState;
    auto* settings = new SettingsState;
    readHere(*disk);
    DeveloperPageContext context{disk, settings, Places::current().home()};
    auto* page = new DesktopDeveloperView(context);
    disk->setParent(page);
    settings->setParent(page);
    page->setTab(DevSubTab::config);
    if (auto* config = qobject_cast<DesktopConfigView*>(page->content())) config->setTab(tab);
    return page;
}

}  // namespace

std::vector<Screen> developerScreens() {
    return {
        {"developer-config-dotfiles", [] { return configPage(ConfigSubTab::dotfiles); }, kPageSize},
        {"developer-config-env", [] { return configPage(ConfigSubTab::env); }, kPageSize},
        {"developer-config-cron", [] { return configPage(ConfigSubTab::cron); }, kPageSize},
    };
}

}  // namespace vantry
