/*
 * Checks for app updates and applies them, keeping the list in AppsState in step with what
 * happened. A check starts several reads side by side and publishes their merged result once all
 * have answered; later changes to the packages or the installed apps rebuild only the
 * package-based entries. An in-place update runs its command off the main thread between two
 * readings of the app's version, while its row is marked busy. The coroutines hold the object
 * through a QPointer, because it can be destroyed while they are suspended.
 */
#include "base/Text.h"
#include "model/StoredValues.h"
#include "base/services/BackgroundLane.h"
#include "processes/CommandPresence.h"
#include "apps/services/AppUpdating.h"
#include "base/services/OwnedWork.h"
#include "platform/qt/StepWaits.h"
#include "apps/services/AppsState.h"
#include "base/services/LocalizedText.h"
#include "platform/ToolEnding.h"
#include "apps/UpdateReadBack.h"
#include "apps/services/FlatpakUpdatesFollow.h"

#include <QFileInfo>

namespace vantry {

namespace {

constexpr const char* kUpdating = "Updating";
constexpr const char* kUpdatedIcon = "arrow.down.circle";

// The update's command as a step: behind the prompt when pkexec leads it,
// named by the program it runs, with the runner's limit (none behind the prompt).
ToolStep updateStep(const AppUpdate& update, double limitSeconds) {
    // Behind the prompt, the step is named after the program that follows pkexec. An upgrade of
    // /usr/bin/pkexec, /usr/bin/apt-get, install gives the tool apt-get, the family packages and
    // behindPrompt set.
    ToolStep step;
    std::size_t at = 0;
    if (!update.upgrade.empty() && update.upgrade.front().ends_with("/pkexec")) {
        step.behindPrompt = true;
        at = 1;
    }
    const std::string program = at < update.upgrade.size() ? update.upgrade[at] : std::string("the updater");
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    step.tool = program.substr(program.rfind('/') + 1);
    step.doing = "update " + update.name;
    step.family = step.tool == "flatpak" ? ToolFamily::flatpak
                  : step.tool == "snap"  ? ToolFamily::snap
                  : (step.tool == "apt-get" || step.tool == "apt" || step.tool == "dpkg") ? ToolFamily::packages
                                                                                           : ToolFamily::generic;
    step.changes = true;
    // The limit goes by the first word of the command, which is pkexec itself when there is a
    // prompt. runUpgrade asks runLimit with the same word, so the step and the real run share one
    // limit.
    if (!update.upgrade.empty()) step.limitSeconds = runLimit(update.upgrade.front(), limitSeconds);
    return step;
}

// The update run between two readings of the app's version: what they
// read decides what is said, how the updater ended only says why.
UpdateReadBack::UpdateEnding updateAndReadBack(CommandRunner& commands, const AppUpdate& update, double limitSeconds) {
    return UpdateReadBack::updateAndReadBack(commands, update, updateStep(update, limitSeconds), [&] {
        return AppUpdating::runUpgrade(commands, update, limitSeconds);
    });
}

// Dismissing the prompt is the user's own answer.
ToastStyle failureStyle(const UpdateReadBack::UpdateEnding& ending) {
    return ending.tool.isRefusal(Refusal::dismissed) ? ToastStyle::info : ToastStyle::error;
}

}  // namespace

AppUpdating::AppUpdating(AppsServiceParts& parts, OwnedWork& offMain, StepWaits& stepWaits)
    : parts_(parts), offMain_(offMain), stepWaits_(stepWaits) {}

// Defined here because the header only forward-declares FlatpakUpdatesFollow, and the unique_ptr
// needs the full type to delete it.
AppUpdating::~AppUpdating() = default;

ShellResult AppUpdating::runUpgrade(CommandRunner& commands, const AppUpdate& update, double timeoutSeconds) {
    // Only an absolute path is run, so nothing is looked up through PATH. An empty command or a
    // bare name comes back as exit code -1 with a sentence, without the runner being called.
    if (update.upgrade.empty() || !update.upgrade.front().starts_with('/')) {
        return ShellResult{"", "This update has no command to run.", -1};
    }
    const std::string& program = update.upgrade.front();
    return commands(program, std::vector<std::string>(update.upgrade.begin() + 1, update.upgrade.end()),
                    runLimit(program, timeoutSeconds));
}

void AppUpdating::check() {
    AppsState* apps = parts_.apps;
    // One check at a time: a call during a running check is dropped, not queued.
    if (apps->updatesChecking()) return;
    // The flag keeps a second check from connecting the signals twice, which would run
    // followSystemUpdates twice for each change.
    if (!followingSystem_) {
        // From the first check on, the Debian apps' updates follow the packages.
        followingSystem_ = true;
        connect(&apps->updatesWaiting(), &UpdatesWaiting::systemChanged, this, &AppUpdating::followSystemUpdates);
        connect(apps, &AppsState::installedChanged, this, &AppUpdating::followSystemUpdates);
        flatpak_ = std::make_unique<FlatpakUpdatesFollow>(FlatpakUpdatesFollow::Parts{
            .apps = apps,
            .offMain = &offMain_,
            .watcher = parts_.flatpakWatcher,
            .read = parts_.updateSources.flatpakInstallation,
            .quiet = parts_.timings.flatpakQuiet,
            .longest = parts_.timings.flatpakLongest,
        });
        flatpak_->start();
    }
    // Told before the check starts; runCheck gives the matching checkEnded once the new list is
    // published.
    flatpak_->checkBegins();
    apps->setUpdatesChecking(true);
    runCheck(QPointer(this), apps->ignoredUpdates());
}

QCoro::Task<> AppUpdating::runCheck(QPointer<AppUpdating> self, std::set<std::string> ignored) {
    if (!self) co_return;
    // The check includes the package system: its updates are read again
    // beside the feeds, and the check ends once both have answered.
    std::optional<QCoro::Task<>> system;
    // This read, the search for the Debian tools and the check itself are all started before the
    // first co_await, so they overlap and the wait is about as long as the slowest one.
    if (self->parts_.readSystemUpdates) system.emplace(self->parts_.readSystemUpdates());
    auto locating = self->offMain_.run(QualityOfService::utility, [locate = self->parts_.updateSources.debianTools] {
        return locate ? locate() : std::optional<AppUpdateFeeds::LinuxUpdaters>();
    });
    auto checking = AppUpdateFeeds::check(std::move(ignored), self->parts_.updateSources);
    std::vector<AppUpdate> updates = co_await checking;
    std::optional<AppUpdateFeeds::LinuxUpdaters> tools = co_await locating;
    if (system) co_await *system;
    // The object may have gone during the awaits above. From the first of them up to this line,
    // only the coroutine's own locals are used.
    if (!self) co_return;
    // Stored before the list is built, since withPackageApps reads debianTools_ to make the Debian
    // entries.
    self->debianTools_ = std::move(tools);
    self->parts_.apps->setUpdates(self->withPackageApps(std::move(updates)));
    self->parts_.apps->setUpdatesChecking(false);
    self->parts_.apps->setUpdatesChecked(true);
    self->flatpak_->checkEnded();
}

std::vector<AppUpdate> AppUpdating::withPackageApps(std::vector<AppUpdate> updates) const {
    const AppsState* apps = parts_.apps;
    // The old package-based entries go first and are made afresh below, so the same function
    // serves a new check's result and the list already on show without doubling an app. Without
    // known tools, no Debian update is made again and the list keeps only the others.
    std::erase_if(updates, [](const AppUpdate& update) { return !WaitingUpdates::packageOf(update).empty(); });
    std::vector<AppUpdate> debian;
    if (debianTools_) {
        debian = AppUpdateFeeds::debianUpdates(apps->updatesWaiting().systemUpdates(), apps->installed(),
                                               *debianTools_);
    }
    return AppUpdateFeeds::finishedUpdates(std::move(debian), std::move(updates), apps->ignoredUpdates());
}

void AppUpdating::followSystemUpdates() {
    AppsState* apps = parts_.apps;
    // Before the first check answered, its answer publishes them.
    if (!apps->updatesChecked() || apps->updatesChecking()) return;
    std::vector<AppUpdate> next = withPackageApps(apps->updates());
    // Published only when something differs, so a signal that changes nothing for these apps
    // leaves the list alone.
    if (next != apps->updates()) apps->setUpdates(std::move(next));
}

void AppUpdating::updateLanded(const AppUpdate& update) {
    // A Debian app's update leaves when dpkg's status, read again, says so.
    if (!WaitingUpdates::packageOf(update).empty() && parts_.readSystemUpdates) {
        parts_.readSystemUpdates();
        return;
    }
    parts_.apps->removeUpdates(update.id);
}

void AppUpdating::update(const AppUpdate& update) {
    // An in-place update ends in runUpdate. Any other one is only opened, and its entry stays in
    // the list because nothing here learns whether the user finished it.
    if (update.inPlace) {
        parts_.apps->setBusy(update.id, kUpdating);
        runUpdate(QPointer(this), update);
        return;
    }
    // Only a web address over https or an app that is there is opened.
    std::optional<QUrl> target;
    if (update.openPath && !update.openPath->empty()) {
        const QString text = QString::fromStdString(*update.openPath);
        if (text.contains(QStringLiteral("://"))) {
            const QUrl url(text, QUrl::StrictMode);
            // An http address, one without a host or one that fails the strict parse leaves the
            // target empty, which ends in the error toast below.
            if (url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty()) target = url;
        } else if (text.startsWith(QLatin1Char('/')) && QFileInfo::exists(text)) {
            target = QUrl::fromLocalFile(text);
        }
    }
    if (target && parts_.openURL(*target)) {
        toastThrough(parts_, localizedText("Opened %@ — finish the update in its own updater.", {update.name}), ToastStyle::info);
        return;
    }
    toastThrough(parts_, localizedText("Couldn't open %@ — update it from its own updater.", {update.name}), ToastStyle::error);
}

QCoro::Task<> AppUpdating::runUpdate(QPointer<AppUpdating> self, AppUpdate update) {
    if (!self) co_return;
    const double seconds = self->parts_.timings.upgradeSeconds;
    // Its row says what it waits for once the update runs long.
    self->stepWaits_.begin(update.id, updateStep(update, seconds));
    // The job takes its own copies of the runner, the update and the limit, so it does not reach
    // through self from the other thread.
    auto upgrading = self->offMain_.run(QualityOfService::userInitiated,
                                [commands = self->parts_.commands, update, seconds] {
                                    return updateAndReadBack(*commands, update, seconds);
                                });
    const UpdateReadBack::UpdateEnding ending = co_await upgrading;
    if (!self) co_return;
    // The wait ends before the busy mark goes, so a row that showed waiting words gets its earlier
    // words back first and is then cleared.
    self->stepWaits_.end(update.id);
    AppsState* apps = self->parts_.apps;
    apps->clearBusy(update.id);
    // A failed update stays in the list and can be started again.
    if (!ending.succeeded()) {
        toastThrough(self->parts_, ending.sentence, failureStyle(ending));
        co_return;
    }
    self->updateLanded(update);
    toastThrough(self->parts_, ending.sentence, ToastStyle::success, kUpdatedIcon);
}

void AppUpdating::updateAll() {
    AppsState* apps = parts_.apps;
    std::vector<AppUpdate> selected;
    for (const auto& update : apps->updates()) {
        // An update already running on its own is left out, so its command is not started a second
        // time.
        if (update.inPlace && !apps->busy().contains(update.id)) selected.push_back(update);
    }
    if (selected.empty()) return;
    // All chosen rows are marked in one change, so those still waiting for their turn show as busy
    // too and a second call does not pick them again.
    auto busy = apps->busy();
    for (const auto& update : selected) busy[update.id] = kUpdating;
    apps->setBusy(std::move(busy));
    runUpdateAll(QPointer(this), std::move(selected));
}

QCoro::Task<> AppUpdating::runUpdateAll(QPointer<AppUpdating> self, std::vector<AppUpdate> selected) {
    if (!self) co_return;
    auto commands = self->parts_.commands;
    const double seconds = self->parts_.timings.upgradeSeconds;
    std::vector<std::string> failures;
    std::optional<std::pair<std::string, ToastStyle>> lastFailure;
    for (const auto& update : selected) {
        if (self) self->stepWaits_.begin(update.id, updateStep(update, seconds));
        auto upgrading = self->offMain_.run(QualityOfService::userInitiated,
                                    [commands, update, seconds] { return updateAndReadBack(*commands, update, seconds); });
        // Awaited inside the loop, so the updates run one after another and a failure does not
        // stop those that follow.
        const UpdateReadBack::UpdateEnding ending = co_await upgrading;
        if (self) {
            self->stepWaits_.end(update.id);
            self->parts_.apps->clearBusy(update.id);
            if (ending.succeeded()) self->updateLanded(update);
        }
        if (!ending.succeeded()) {
            failures.push_back(update.name);
            lastFailure = std::pair{ending.sentence, failureStyle(ending)};
        }
    }
    if (!self) co_return;
    const std::size_t count = selected.size();
    const std::size_t failed = failures.size();
    if (failed == 0) {
        toastThrough(self->parts_, localizedCount("{count, plural, one {Updated # app} other {Updated # apps}}", static_cast<std::int64_t>(count)), ToastStyle::success, kUpdatedIcon);
    } else if (failed == count && count == 1 && lastFailure) {
        // A single failed update speaks with its own sentence and style, so a dismissed prompt
        // stays an info toast rather than an error.
        toastThrough(self->parts_, lastFailure->first, lastFailure->second);
    } else if (failed == count) {
        toastThrough(self->parts_, localizedText("Couldn't update %@", {"any of the " + std::to_string(count) + " apps"}),
                    ToastStyle::error);
    } else {
        // With 5 chosen and 2 failed, the numbers are 3 and 2, followed by the two names joined
        // with a comma.
        toastThrough(self->parts_, localizedText("Updated %lld, but %lld couldn't update: %@",
                                  {std::to_string(count - failed), std::to_string(failed), joinedWith(failures, ", ")}),
                    ToastStyle::error);
    }
}

std::optional<std::string> AppUpdating::systemUpdaterName() const {
    if (auto updater = parts_.desktopUpdater()) return updater->name;
    return std::nullopt;
}

void AppUpdating::openSystemUpdater() {
    // Asked anew for each call; with no updater there is nothing to open and nothing is said.
    auto updater = parts_.desktopUpdater();
    if (!updater) return;
    if (parts_.launchUpdater(*updater)) return;
    toastThrough(parts_, localizedText("Couldn't open %@", {updater->name}), ToastStyle::error);
}

void AppUpdating::ignore(const AppUpdate& update) {
    const std::string id = update.id;  // the update may be an entry of the list it leaves
    AppsState* apps = parts_.apps;
    auto ignored = apps->ignoredUpdates();
    ignored.insert(id);
    // The id joins the ignored set before the entry leaves the list, so a rebuild of the list in
    // between leaves it out as well. The stored copy holds the whole set, not just the new id.
    apps->setIgnoredUpdates(ignored);
    parts_.defaults->set(kIgnoredKey, stringArrayValue({ignored.begin(), ignored.end()}));
    apps->removeUpdates(id);
}

}  // namespace vantry
