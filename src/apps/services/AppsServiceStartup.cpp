/*
 * Switches startup items on and off and removes login items, picking the means by what each item
 * turns out to be. The page's switch tries a legacy login item first, then an autostart entry,
 * then a known launch service, and opens the item's own entry when none of these fits. The slow
 * work runs off the main thread inside coroutines that hold the service through a QPointer and
 * test it again after each wait. Such a worker makes its change and then reads the matching list
 * again, so the state published afterwards comes from the system and not from the request. Toasts
 * report the result to the user.
 */
#include "base/Text.h"
#include "base/services/BackgroundLane.h"
#include "apps/BTMDumpParser.h"
#include "apps/LaunchItems.h"
#include "apps/LoginItems.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "helper/services/FanDaemon.h"
#include "base/TextCase.h"
#include "platform/AutostartSwitch.h"
#include "platform/Log.h"
#include "base/services/LocalizedText.h"
#include "model/services/PowerState.h"

#include <algorithm>

namespace vantry {

namespace {

// The local static builds the log on first use, so no other file's static initialisation order
// matters.
const Log& loginItemsLog() {
    static const Log log("login-items");
    return log;
}

constexpr const char* kBlockedIcon = "hand.raised";

std::string quoted(const std::string& name) { return "“" + name + "”"; }

// Lets "Notes" match "notes". The names compared come from different lists, which may not agree on
// case.
bool sameName(const std::string& a, const std::string& b) { return lowercased(a) == lowercased(b); }

}  // namespace

bool AppsService::isAutostartEntry(const std::string& path) const {
    return AutostartSwitch::isEntry(*parts_.desktopFolders, path);
}

// MARK: - The Startup page's switch

void AppsService::setBackgroundItem(const BTMItem& item, bool enabled) {
    // Only turning off takes the legacy path. A legacy item being turned on falls through to the
    // plist checks below.
    if (item.isLegacyLoginItem && !enabled) {
        turnOffLegacyLoginItem(item);
        return;
    }
    // Autostart entries are tested before the service list because they have their own switch,
    // AutostartSwitch. The refresh follows whether that switch worked or not, since thenRefresh
    // does not look at the result.
    if (item.plistPath && isAutostartEntry(*item.plistPath)) {
        thenRefresh(QPointer(this), runAutostartSwitch(QPointer(this), item.name, *item.plistPath, enabled));
        return;
    }
    if (item.plistPath) {
        // The item carries only a path, while a switch needs the full StartupItem with its label,
        // so the service is looked up by exact path match. An item whose plist is not in the list
        // falls through to its own entry.
        const auto& services = parts_.apps->backgroundServices();
        auto found = std::find_if(services.begin(), services.end(),
                                  [&](const StartupItem& service) { return service.path == *item.plistPath; });
        if (found != services.end()) {
            // Copied out of the list because the switch ends by replacing that list, which would
            // leave a reference into it dangling.
            const StartupItem service = *found;
            if (!StartupSwitching::accepts(service)) {
                setStartupItem(service, enabled);  // refused there, with its toast
                return;
            }
            // The list is read again once the switch has finished.
            thenRefresh(QPointer(this), runSwitch(QPointer(this), service, enabled,
                                                  StartupSwitching::route(service, parts_.power->helperReachable())));
            return;
        }
    }
    openOwnEntry(item);
    toast(localizedText("%@ is managed by its own app. Turn it off in that app's own settings.",
                        {quoted(item.name)}),
          ToastStyle::info);
}

// MARK: - Launch agents, daemons and units

void AppsService::setStartupItem(const StartupItem& item, bool enabled) {
    // Checked before a route is chosen, so a refused item never reaches the helper or a command.
    // runSwitch does not repeat the check, and a new caller must make it first, as
    // setBackgroundItem does.
    if (!StartupSwitching::accepts(item)) {
        toast(localizedText("Refusing to %@ a background item with an unexpected name.",
                            {StartupSwitching::verb(enabled)}),
              ToastStyle::error);
        return;
    }
    // The route is fixed from the helper's reachability at this moment and is not chosen again if
    // the helper drops out later. The task is not awaited, so runSwitch takes its arguments by
    // value and shows its own errors.
    runSwitch(QPointer(this), item, enabled, StartupSwitching::route(item, parts_.power->helperReachable()));
}

// A QCoro task starts when it is called, so the work is already under way when it arrives here.
// This only orders the refresh after it, and skips the refresh if the service has gone meanwhile.
QCoro::Task<> AppsService::thenRefresh(QPointer<AppsService> self, QCoro::Task<> work) {
    co_await work;
    if (self) self->refreshStartupItems();
}

// Switches one service by the given route, then publishes a freshly read service list. Success
// shows no toast, because the list itself carries the new state. The helper route asks the daemon
// and then lists; the other routes do both in one worker.
QCoro::Task<> AppsService::runSwitch(QPointer<AppsService> self, StartupItem item, bool enabled,
                                     StartupSwitching::Route route) {
    using StartupSwitching::Route;
    if (!self) co_return;
    const std::string verb = StartupSwitching::verb(enabled);
    // The commands and the places are taken while the service is known to exist. The workers use
    // these copies and never reach through self, which may be gone by the time they run.
    auto commands = self->parts_.commands;
    const AppPlaceRoots places = *self->parts_.places;

    if (route == Route::helper) {
        // Stays empty when there is no daemon, which is then reported in the same way as a helper
        // that did not answer.
        std::optional<DaemonAnswer> answer;
        if (FanDaemon* daemon = self->parts_.fanDaemon) {
            auto asking = daemon->setLaunchdItemAsync(item.label, item.path, enabled,
                                                      self->parts_.timings.helperSwitchSeconds);
            answer = co_await asking;
            if (!self) co_return;
        }
        // The list is read even without an answer or after a failure, so the page shows what
        // launchd items are really there before the toast explains the problem.
        auto listing = self->offMain_.run(QualityOfService::userInitiated,
                                  [commands, places] { return AppsScanner::listLaunchItems(*commands, places); });
        std::vector<StartupItem> services = co_await listing;
        if (!self) co_return;
        self->animate([&] { self->parts_.apps->setBackgroundServices(std::move(services)); });
        if (!answer) {
            self->toast(localizedText("Vantry's helper didn't answer. Try again, or check it in Settings."),
                        ToastStyle::error);
        } else if (!answer->ok) {
            self->toast(localizedText("Couldn't %@ %@.", {verb, item.label}), ToastStyle::error);
        }
        co_return;
    }

    auto switching = self->offMain_.run(QualityOfService::userInitiated,
                                [commands, places, item, enabled, route, uid = self->parts_.uid] {
                                    // The switch must come before the listing in the same worker;
                                    // the other way round, the published list would show the state
                                    // before the change.
                                    ShellResult result = StartupSwitching::run(*commands, item, enabled, route, uid);
                                    return std::pair{result, AppsScanner::listLaunchItems(*commands, places)};
                                });
    auto [result, services] = co_await switching;
    if (!self) co_return;
    self->animate([&] { self->parts_.apps->setBackgroundServices(std::move(services)); });
    // The ending is judged from the item, the wanted state and the route as well as the shell
    // result, so the exit code alone does not decide between done, refused and failed.
    const Outcome ended = StartupSwitching::ending(item, enabled, route, result);
    if (ended.isDone()) co_return;
    loginItemsLog().error("Switching a background item ended {} ({}): {}", pub(outcomeKindName(ended)), pub(result.exit),
                          priv(ended.detail));
    // Dismissing the prompt was the user's own answer; the rest are failures.
    self->toast(outcomeSentence(ended, StartupSwitching::switchAct(enabled)),
                ended.isRefusal(Refusal::dismissed) ? ToastStyle::info : ToastStyle::error);
}

// MARK: - Autostart entries

QCoro::Task<> AppsService::runAutostartSwitch(QPointer<AppsService> self, std::string name, std::string path,
                                              bool enabled) {
    // Switches the entry and reads the login items again in one worker, in that order. The fresh
    // list is published on failure too. Turning an entry on successfully shows no toast; turning
    // it off does.
    if (!self) co_return;
    auto switching = self->offMain_.run(
        QualityOfService::userInitiated,
        [commands = self->parts_.commands, folders = *self->parts_.desktopFolders, path, enabled] {
            auto outcome = AutostartSwitch::setEnabled(folders, path, enabled);
            return std::pair{outcome, AppsScanner::listLoginItems(*commands, folders)};
        });
    auto [outcome, fresh] = co_await switching;
    if (!self) co_return;
    self->animate([&] { self->parts_.apps->setLoginItems(std::move(fresh.items)); });
    if (!outcome) {
        loginItemsLog().error("An autostart entry was not switched: {}", pub(AutostartSwitch::userMessage(outcome.error())));
        self->toast(enabled ? localizedText("Couldn't %@ %@.", {"enable", name})
                            : localizedText("Couldn't remove %@ from login items.", {name}),
                    ToastStyle::error);
    } else if (!enabled) {
        self->toast(localizedText("%@ won't open at login anymore.", {name}), ToastStyle::success);
    }
}

// MARK: - Legacy login items

void AppsService::turnOffLegacyLoginItem(const BTMItem& item) {
    // The names of the legacy items in the dump are gathered now, before the coroutine waits,
    // since the startup items may be replaced meanwhile. They serve only the comparison written to
    // the log.
    std::vector<std::string> dumpNames;
    for (const auto& entry : parts_.apps->startupItems()) {
        if (entry.isLegacyLoginItem) dumpNames.push_back(entry.name);
    }
    runTurnOffLegacy(QPointer(this), item, std::move(dumpNames));
}

// Turning off a legacy item means deleting it from the login items, so the item from the dump must
// first be found in a live listing. The fresh items are published before the search, whatever the
// outcome of the read.
QCoro::Task<> AppsService::runTurnOffLegacy(QPointer<AppsService> self, BTMItem item,
                                            std::vector<std::string> dumpNames) {
    if (!self) co_return;
    auto reading = self->offMain_.run(QualityOfService::userInitiated,
                              [commands = self->parts_.commands, folders = *self->parts_.desktopFolders] {
                                  return AppsScanner::listLoginItems(*commands, folders);
                              });
    LoginItemScan scan = co_await reading;
    if (!self) co_return;
    if (self->parts_.noteAppleEventsOutcome) self->parts_.noteAppleEventsOutcome(scan.outcome);
    self->parts_.apps->setLoginItems(scan.items);
    // Compared only after a successful read. A denied or failed one could return no items, and
    // each name in the dump would then wrongly count as missing from System Events.
    if (scan.outcome.kind == AppleEventsOutcome::Kind::ok) self->logLoginItemReconciliation(dumpNames, scan.items);

    // The dump's item and the listed one are paired by name alone, ignoring case, and the first
    // match is taken.
    auto found = std::find_if(scan.items.begin(), scan.items.end(),
                              [&](const LoginItem& listed) { return sameName(listed.name, item.name); });
    // Not finding the item has several causes, so the scan's outcome goes along to tell a blocked
    // read from an item that is really absent.
    if (found == scan.items.end()) {
        self->reportLegacyItemNotListed(item, scan.outcome);
        co_return;
    }
    // The list is read again once the removal has finished.
    auto removing = thenRefresh(self, runRemoveLoginItem(self, *found));
    co_await removing;
}

// Changes no state. It records in the log how far the dump and System Events agree, so a mismatch
// between the two sources can be traced later.
void AppsService::logLoginItemReconciliation(const std::vector<std::string>& dumpNames,
                                             const std::vector<LoginItem>& listed) {
    std::vector<std::string> names;
    for (const auto& item : listed) names.push_back(item.name);
    const auto comparison = BTMDumpParser::compareLoginItemNames(dumpNames, names);
    loginItemsLog().notice(
        "login items — dump {}, System Events {}, agree {}, only in dump [{}], only in System Events [{}]",
        pub(comparison.dumpNames.size()), pub(comparison.systemEventsNames.size()), pub(comparison.agrees()),
        pub(joinedWith(comparison.onlyInDump, ", ")), pub(joinedWith(comparison.onlyInSystemEvents, ", ")));
}

// Turns a missing match into the right advice. Only the ok case proves that the item is not in the
// list, so only there is the user sent to the item's own entry; in the others the list could not
// be read.
void AppsService::reportLegacyItemNotListed(const BTMItem& item, const AppleEventsOutcome& outcome) {
    switch (outcome.kind) {
        case AppleEventsOutcome::Kind::denied:
            toast(localizedText("The system blocked Vantry from controlling System Events — turn it on in Settings ▸ Privacy."),
                  ToastStyle::error, kBlockedIcon);
            break;
        case AppleEventsOutcome::Kind::consentRequired:
            toast(localizedText(
                      "The system needs your permission to control System Events before Vantry can turn this off."),
                  ToastStyle::info, kBlockedIcon);
            break;
        case AppleEventsOutcome::Kind::failed:
            toast(localizedText("Couldn't read your login items just now. Try again."), ToastStyle::error);
            break;
        case AppleEventsOutcome::Kind::ok:
            openOwnEntry(item);
            toast(localizedText("%@ is managed by its own app. Turn it off in that app's own settings.",
                                {quoted(item.name)}),
                  ToastStyle::info);
            break;
    }
}

// Builds the AppleScript with the name as a quoted literal. A name such as My "App" becomes My
// \"App\", and a\b becomes a\\b. The script deletes every login item with that name, not just one.
std::string AppsService::deleteLoginItemScript(const std::string& name) {
    std::string escaped;
    for (char c : name) {
        if (c == '\\') escaped += "\\\\";
        else escaped += c;
    }
    // Quotes are escaped in a second pass, after the backslashes. In the reverse order the
    // backslash added before a quote would itself be doubled, and the quote would end the literal
    // early.
    std::string doubled;
    for (char c : escaped) {
        if (c == '"') doubled += "\\\"";
        else doubled += c;
    }
    return "tell application \"System Events\" to delete (every login item whose name is \"" + doubled + "\")";
}

void AppsService::removeLoginItem(const LoginItem& item) { runRemoveLoginItem(QPointer(this), item); }

// Removes by the means that fits the item: an autostart entry is switched off through its file,
// anything else is deleted through System Events. The item is taken by value because callers do
// not keep theirs alive across the waits.
QCoro::Task<> AppsService::runRemoveLoginItem(QPointer<AppsService> self, LoginItem item) {
    if (!self) co_return;
    if (self->isAutostartEntry(item.path)) {
        if (item.managedBySystem) {
            // Belongs to the desktop session itself: never switched from here.
            self->toast(localizedText("Couldn't remove %@ from login items.", {item.name}), ToastStyle::error);
            co_return;
        }
        auto switching = runAutostartSwitch(self, item.name, item.path, false);
        co_await switching;
        co_return;
    }
    auto removing = self->offMain_.run(QualityOfService::userInitiated,
                               [commands = self->parts_.commands, folders = *self->parts_.desktopFolders,
                                script = deleteLoginItemScript(item.name)] {
                                   AppleEventsResult deleted = AppsScanner::runAppleScript(*commands, script);
                                   return std::pair{deleted.outcome, AppsScanner::listLoginItems(*commands, folders)};
                               });
    auto [deleted, fresh] = co_await removing;
    if (!self) co_return;
    if (self->parts_.noteAppleEventsOutcome) self->parts_.noteAppleEventsOutcome(deleted);
    // Worked out before the next step moves the items out of the fresh list; afterwards the search
    // would run over a moved-from vector.
    const bool stillListed = std::any_of(fresh.items.begin(), fresh.items.end(),
                                         [&](const LoginItem& listed) { return sameName(listed.name, item.name); });
    self->animate([&] { self->parts_.apps->setLoginItems(std::move(fresh.items)); });
    using Kind = AppleEventsOutcome::Kind;
    // Success needs all three: the script ran, the list could be read again, and the name is no
    // longer in it. Without the second test, a failed read that returned no items would pass for a
    // removal.
    if (deleted.kind == Kind::ok && fresh.outcome.kind == Kind::ok && !stillListed) {
        self->toast(localizedText("%@ won't open at login anymore.", {item.name}), ToastStyle::success);
    } else if (deleted.kind == Kind::denied) {
        self->toast(localizedText("The system blocked Vantry from controlling System Events — turn it on in Settings ▸ Privacy."),
                    ToastStyle::error, kBlockedIcon);
    } else {
        self->toast(localizedText("Couldn't remove %@ from login items.", {item.name}), ToastStyle::error);
    }
}

}  // namespace vantry
