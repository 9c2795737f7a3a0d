#include "base/Text.h"
#include "base/services/BackgroundLane.h"
#include "apps/LaunchItems.h"
#include "apps/LoginItems.h"
#include "apps/SessionStartupItems.h"
#include "apps/services/AppStartupItems.h"

#include "apps/services/AppDisappearanceWatcher.h"
#include "apps/services/AppsState.h"
#include "apps/InstalledAppsScan.h"
#include "base/services/OwnedPause.h"
#include "base/services/OwnedWork.h"
#include "platform/AutostartEntries.h"
#include "platform/SettingsPane.h"
#include "platform/SystemdUnitFiles.h"
#include "platform/qt/StepWaits.h"
#include "helper/services/FanDaemon.h"
#include "base/TextCase.h"
#include "platform/AutostartSwitch.h"
#include "platform/Log.h"
#include "base/services/LocalizedText.h"
#include "model/services/PowerState.h"

#include <QTimer>

#include <algorithm>

namespace vantry {

namespace {

const Log& loginItemsLog() {
    static const Log log("login-items");
    return log;
}

std::string quoted(const std::string& name) { return "“" + name + "”"; }

}  // namespace

AppStartupItems::AppStartupItems(AppsServiceParts& parts, OwnedWork& offMain) : parts_(parts), offMain_(offMain) {
    switchWaits_ = new StepWaits([this](const std::string& path, const std::optional<std::string>& waiting) {
        parts_.apps->setStartupWait(path, waiting);
    }, parts_.timings.waitSaidAfter, this);
}

// MARK: - Reading the startup list

void AppStartupItems::follow() {
    if (!parts_.startupWatcher) parts_.startupWatcher = std::make_shared<AppDisappearanceWatcher>();
    following_ = true;
    watchStartupFolders();
}

std::vector<std::string> AppStartupItems::startupFolders() const {
    const DesktopApplications::Folders& desktop = *parts_.desktopFolders;
    std::vector<std::string> folders{desktop.configHome + "/autostart"};
    for (const auto& folder : desktop.configDirs) folders.push_back(folder + "/autostart");
    for (const auto* units : {&parts_.places->userUnits, &parts_.places->systemUnits}) {
        for (const auto& folder : *units) {
            folders.push_back(folder);
            // `systemctl enable` links into these, not into the unit folder.
            for (auto& links : SystemdUnitFiles::linkFolders(folder)) folders.push_back(std::move(links));
        }
    }
    return folders;
}

void AppStartupItems::watchStartupFolders() {
    followed_ = startupFolders();
    QPointer self(this);
    parts_.startupWatcher->start(followed_, [self](const std::set<std::string>&) {
        if (!self) return;
        // A links folder made or removed since (the first unit enabled for a
        // target) is watched from now on, once this delivery is done.
        if (self->startupFolders() != self->followed_) {
            QTimer::singleShot(0, self.data(), [self] {
                if (self && self->following_) self->watchStartupFolders();
            });
        }
        // Never the first reading: the permission gate and the welcome hold that one.
        if (self->parts_.apps->startupScanned()) self->refresh();
    });
}

void AppStartupItems::stopFollowing() {
    following_ = false;
    if (parts_.startupWatcher) parts_.startupWatcher->stop();
}

AppStartupItems::Listing AppStartupItems::parse(CommandRunner& commands, const AppPlaceRoots& places,
                                                           const DesktopApplications::Folders& folders) {
    Listing listing;
    listing.services = AppsScanner::listLaunchItems(commands, places);
    listing.items = SessionStartupItems::list(listing.services, AutostartEntries::list(folders));
    return listing;
}

std::function<AppStartupItems::Listing()> AppStartupItems::reader() const {
    return [commands = parts_.commands, places = *parts_.places, folders = *parts_.desktopFolders] {
        return parse(*commands, places, folders);
    };
}

void AppStartupItems::read() {
    if (parts_.apps->startupScanning()) return;
    parts_.apps->setStartupScanning(true);
    runRead(QPointer(this));
}

QCoro::Task<> AppStartupItems::runRead(QPointer<AppStartupItems> self) {
    if (!self) co_return;
    auto parsing = self->offMain_.run(QualityOfService::utility, self->reader());
    Listing listing = co_await parsing;
    if (!self) co_return;
    AppsState* apps = self->parts_.apps;
    apps->setBackgroundServices(std::move(listing.services));
    apps->setStartupItems(std::move(listing.items));
    apps->setStartupScanning(false);
    apps->setStartupScanned(true);
    apps->setStartupReadable(SessionStartupItems::kStandsInForDatabase);
}

void AppStartupItems::refresh() { runRefresh(QPointer(this)); }

QCoro::Task<> AppStartupItems::runRefresh(QPointer<AppStartupItems> self) {
    if (!self) co_return;
    if (!co_await pauseFor(self, self->parts_.timings.startupRereadDelay)) co_return;
    auto parsing = self->offMain_.run(QualityOfService::userInitiated, self->reader());
    Listing listing = co_await parsing;
    if (!self) co_return;
    self->parts_.apps->setStartupReadable(SessionStartupItems::kStandsInForDatabase);
    animateThrough(self->parts_, [&] { self->parts_.apps->setStartupItems(std::move(listing.items)); });
}

// The desktop's own startup panel where it has one; otherwise nothing opens.
void AppStartupItems::openLoginItemsSettings() { SettingsPaneOpener::shared().open(SettingsPane::loginItems); }

bool AppStartupItems::openOwnEntry(const BTMItem& item) {
    for (const std::optional<std::string>* place : {&item.appPath, &item.plistPath}) {
        if (*place && !(*place)->empty() && parts_.openURL) {
            return parts_.openURL(QUrl::fromLocalFile(QString::fromStdString(**place)));
        }
    }
    return false;
}

void AppStartupItems::readThroughGate() {
    QPointer self(this);
    auto work = [self]() -> QCoro::Task<> {
        if (self) self->read();
        co_return;
    };
    if (parts_.runProbe) {
        parts_.runProbe("apps.startup-items", work);
    } else {
        read();
    }
}

bool AppStartupItems::isAutostartEntry(const std::string& path) const {
    return AutostartSwitch::isEntry(*parts_.desktopFolders, path);
}

// MARK: - The Startup page's switch

void AppStartupItems::setBackgroundItem(const BTMItem& item, bool enabled) {
    if (item.plistPath && isAutostartEntry(*item.plistPath)) {
        thenRefresh(QPointer(this), runAutostartSwitch(QPointer(this), item.name, *item.plistPath, enabled));
        return;
    }
    if (item.plistPath) {
        const auto& services = parts_.apps->backgroundServices();
        auto found = std::find_if(services.begin(), services.end(),
                                  [&](const StartupItem& service) { return service.path == *item.plistPath; });
        if (found != services.end()) {
            const StartupItem service = *found;
            if (!StartupSwitching::accepts(service)) {
                setStartupItem(service, enabled);  // refused there, with its toast
                return;
            }
            // The list is read again once the switch has finished.
            thenRefresh(QPointer(this), runSwitch(QPointer(this), service, enabled,
                                                  StartupSwitching::route(service)));
            return;
        }
    }
    openOwnEntry(item);
    toastThrough(parts_, localizedText("%@ is managed by its own app. Turn it off in that app's own settings.",
                        {quoted(item.name)}),
          ToastStyle::info);
}

// MARK: - Launch agents, daemons and units

void AppStartupItems::setStartupItem(const StartupItem& item, bool enabled) {
    if (!StartupSwitching::accepts(item)) {
        toastThrough(parts_, localizedText("Refusing to %@ a service with an unexpected name.",
                            {StartupSwitching::verb(enabled)}),
              ToastStyle::error);
        return;
    }
    runSwitch(QPointer(this), item, enabled, StartupSwitching::route(item));
}

QCoro::Task<> AppStartupItems::thenRefresh(QPointer<AppStartupItems> self, QCoro::Task<> work) {
    co_await work;
    if (self) self->refresh();
}

QCoro::Task<> AppStartupItems::runSwitch(QPointer<AppStartupItems> self, StartupItem item, bool enabled,
                                     StartupSwitching::Route route) {
    using StartupSwitching::Route;
    if (!self) co_return;
    const std::string verb = StartupSwitching::verb(enabled);
    auto commands = self->parts_.commands;
    const AppPlaceRoots places = *self->parts_.places;

    // Its row says what it waits for once the switch runs long; how an
    // earlier switch of it failed is no longer so.
    self->parts_.apps->setStartupFailure(item.path, std::nullopt);
    self->switchWaits_->begin(item.path, StartupSwitching::switchStep(item, enabled, route));
    auto switching = self->offMain_.run(QualityOfService::userInitiated,
                                [commands, places, item, enabled, route] {
                                    ShellResult result = StartupSwitching::run(*commands, item, enabled, route);
                                    return std::pair{result, AppsScanner::listLaunchItems(*commands, places)};
                                });
    auto [result, services] = co_await switching;
    if (!self) co_return;
    self->switchWaits_->end(item.path);
    // What the unit's files say now decides; the tool's words only explain.
    std::optional<bool> after;
    std::optional<StartupItem> readBack;
    for (const auto& service : services) {
        if (service.path != item.path) continue;
        after = service.enabled;
        readBack = service;
    }
    animateThrough(self->parts_, [&] { self->parts_.apps->setBackgroundServices(std::move(services)); });
    // No tool here switches a launchd property list: nothing ran, so there
    // is no tool ending to tell.
    if (!SessionStartupItems::isSystemdUnit(item)) {
        loginItemsLog().error("A startup entry no service manager here runs was not switched: {}", priv(item.label));
        self->switchFailed(item.path, localizedText("Couldn't %@ %@.", {verb, item.label}));
        co_return;
    }
    const Outcome ended = StartupSwitching::endingReadBack(item, enabled, route, result, after);
    if (ended.isDone()) co_return;
    loginItemsLog().error("Switching a service ended {} ({}): {}", pub(outcomeKindName(ended)), pub(result.exit),
                          priv(ended.detail));
    // A state the unit is held in (masked, static...) is why it stayed, as read back.
    if (readBack) {
        if (auto held = StartupSwitching::fixedStateSentence(*readBack, enabled, route)) {
            self->switchFailed(item.path, *held);
            co_return;
        }
    }
    // Dismissing the prompt was the user's own answer; the rest are failures.
    const std::string sentence = outcomeSentence(ended, StartupSwitching::switchAct(enabled));
    if (ended.isRefusal(Refusal::dismissed))
        toastThrough(self->parts_, sentence, ToastStyle::info);
    else
        self->switchFailed(item.path, sentence);
}

// MARK: - Autostart entries

// A switch's failure can come long after the press, when the user is on
// another page: the toast says it now, the item's row keeps saying it.
void AppStartupItems::switchFailed(const std::string& path, const std::string& sentence) {
    parts_.apps->setStartupFailure(path, sentence);
    toastThrough(parts_, sentence, ToastStyle::error);
}

QCoro::Task<> AppStartupItems::runAutostartSwitch(QPointer<AppStartupItems> self, std::string name, std::string path,
                                              bool enabled) {
    if (!self) co_return;
    self->parts_.apps->setStartupFailure(path, std::nullopt);
    auto switching = self->offMain_.run(
        QualityOfService::userInitiated,
        [folders = *self->parts_.desktopFolders, path, enabled] {
            auto outcome = AutostartSwitch::setEnabled(folders, path, enabled);
            return std::pair{outcome, AppsScanner::listLoginItems(folders)};
        });
    auto [outcome, fresh] = co_await switching;
    if (!self) co_return;
    animateThrough(self->parts_, [&] { self->parts_.apps->setLoginItems(std::move(fresh)); });
    if (!outcome) {
        loginItemsLog().error("An autostart entry was not switched: {}", pub(AutostartSwitch::userMessage(outcome.error())));
        self->switchFailed(path, enabled ? localizedText("Couldn't %@ %@.", {"enable", name})
                                         : localizedText("Couldn't remove %@ from the startup apps.", {name}));
    } else if (!enabled) {
        toastThrough(self->parts_, localizedText("%@ won't open at login anymore.", {name}), ToastStyle::success);
    }
}

void AppStartupItems::removeLoginItem(const LoginItem& item) { runRemoveLoginItem(QPointer(this), item); }

QCoro::Task<> AppStartupItems::runRemoveLoginItem(QPointer<AppStartupItems> self, LoginItem item) {
    if (!self) co_return;
    // Only the session's autostart entries are login items here, and the
    // desktop session's own are never switched from here.
    if (!self->isAutostartEntry(item.path) || item.managedBySystem) {
        toastThrough(self->parts_, localizedText("Couldn't remove %@ from the startup apps.", {item.name}), ToastStyle::error);
        co_return;
    }
    auto switching = runAutostartSwitch(self, item.name, item.path, false);
    co_await switching;
}

}  // namespace vantry
