/*
 * Runs the developer-tool actions and reads, and publishes their results in ToolsState. An action
 * that changes something marks its item busy, runs its command in the background lane, then clears
 * the mark, shows a toast, starts a fresh read and emits a signal. Changes made by brew wait in a
 * queue and run one at a time; the rest start at once. The work is written as coroutines that hold
 * a QPointer to the service and test it after each wait, while background lambdas use copies of
 * the parts they need. The constructor fills in whatever parts the caller left empty.
 */
#include "developer/services/ToolsService.h"

#include "base/CountWording.h"
#include "apps/BrewInventory.h"
#include "developer/EditorChoices.h"
#include "platform/DetachedLaunch.h"
#include "platform/qt/WorkspaceURL.h"
#include "processes/CommandPresence.h"
#include "base/TextCase.h"
#include "base/services/BackgroundLane.h"
#include "developer/DeveloperStorage.h"
#include "developer/GlobalPackages.h"
#include "developer/ToolchainPackages.h"
#include "developer/services/ToolsState.h"
#include "disk/DiskRemover.h"
#include "files/DeletionGuard.h"
#include "model/AuditLog.h"
#include "platform/Places.h"
#include "removal/DisposalFunnel.h"
#include "platform/ToolEnding.h"

#include <QString>
#include <QUrl>

namespace vantry {

namespace {

// Limits in seconds passed to runTool. The second one holds for each package of an update-all run,
// not for the whole run; actions on a single item pass no limit.
constexpr double kSearchSeconds = 120;
constexpr double kUpgradeAllSeconds = 120;
constexpr std::size_t kSearchNames = 40;
constexpr const char* kDoneSymbol = "checkmark.circle";
constexpr const char* kSealSymbol = "checkmark.seal";

// "<label> failed", and how the tool ended where that says more ("— brew
// is missing", "— another install is running"); what it printed stays in
// the log.
std::string failureOf(const std::string& label, const std::vector<std::string>& arguments, const ShellResult& result) {
    ToolStep step;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so "brew" stays whole while
    // "/usr/bin/brew" becomes "brew".
    step.tool = arguments.empty() ? std::string("the tool") : arguments.front().substr(arguments.front().rfind('/') + 1);
    step.changes = true;
    step.family = step.tool == "brew" || step.tool == "apt-get" ? ToolFamily::packages : ToolFamily::generic;
    const Outcome ended = classifyEnding(step, result);
    // The caller comes here only after a nonzero exit, so an ending classed as done must still
    // read as failed; like a plain failure, it adds no cause.
    if (ended.kind == OutcomeKind::failed || ended.isDone()) return label + " failed";
    return label + " failed \u2014 " + outcomeCause(ended);
}

// This matches the bare word that ToolCommands puts first. A command naming brew by its full path
// would not be recognised and would run outside the queue.
bool isBrew(const std::vector<std::string>& arguments) { return !arguments.empty() && arguments.front() == "brew"; }

// What removing one toolchain package did.
struct Removal {
    // The wording is shown only when the removal succeeded; a failure has one fixed text.
    bool succeeded = false;
    std::string wording;
};

}  // namespace

// The two helpers get parts_ by reference, so they also see the defaults that the body fills in
// after they are built.
ToolsService::ToolsService(ToolsServiceParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      editors_({.owner = this, .parts = parts_, .offMain = offMain_, .finished = [this] { emit openingFinished(); }}),
      containers_({
          .owner = this,
          .parts = parts_,
          .offMain = offMain_,
          .readFinished = [this] { emit readFinished(); },
          .runTracked = [this](ToolCommand command, const std::string& key, const std::string& label,
                               std::function<void()> completion) {
              return runTracked(std::move(command), key, label, std::move(completion));
          },
          .refuseOption = [this](const std::string& value, const std::string& label) {
              return refuseOption(value, label);
          },
      }) {
    // The order of these defaults matters: launch and fillActionParts copy home, commands and
    // findCommand into their lambdas, so those must be set first. A copied empty function would
    // throw when called.
    if (parts_.home.empty()) parts_.home = Places::current().home();
    if (!parts_.commands) parts_.commands = systemCommandRunner();
    if (!parts_.installedEditors) parts_.installedEditors = [] { return EditorChoices::installedEditors(); };
    if (!parts_.editorEntry) {
        parts_.editorEntry = [](const std::string& name) {
            return EditorChoices::resolve(EditorChoices::installedEntries(), name);
        };
    }
    if (!parts_.findCommand) parts_.findCommand = [](std::string_view name) { return vantry::findCommand(name); };
    if (!parts_.launch) {
        auto find = parts_.findCommand;
        parts_.launch = [find](const std::vector<std::string>& arguments) {
            if (arguments.empty()) return false;
            // An absolute program path is used as it is, and a bare name is looked up. A name that
            // isn't found gives an empty path and counts as not launched.
            const std::string program = arguments.front().starts_with('/') ? arguments.front() : find(arguments.front());
            return !program.empty() && launchDetached(program, arguments, std::nullopt).has_value();
        };
    }
    if (!parts_.openWithDefault) {
        parts_.openWithDefault = [](const std::string& path) {
            return openWorkspaceURL(QUrl::fromLocalFile(QString::fromStdString(path)));
        };
    }
    fillActionParts();
}

std::string ToolsService::resolvedEditor() const { return editors_.resolvedEditor(); }

std::string ToolsService::expandedPath(const std::string& path) const { return editors_.expandedPath(path); }

void ToolsService::openInEditor(const std::string& path) { editors_.open(path); }

void ToolsService::openInEditorAtLine(const std::string& path, long line) { editors_.openAtLine(path, line); }

void ToolsService::refreshContainers() { containers_.refresh(); }

void ToolsService::removeImage(const ContainerImage& image) { containers_.removeImage(image); }

void ToolsService::removeContainer(const ContainerInstance& container) { containers_.removeContainer(container); }

void ToolsService::toggleContainer(const ContainerInstance& container) { containers_.toggle(container); }

void ToolsService::pruneDocker() { containers_.prune(); }

// Fills the parts that list, remove and scan, leaving those the caller supplied. The lambdas hold
// copies of the runner and the lookup and not `this`, so they can run in the background after the
// service is gone.
void ToolsService::fillActionParts() {
    auto commands = parts_.commands;
    auto find = parts_.findCommand;
    const LocateTool locate = [find](std::string_view name) { return find(name); };
    if (!parts_.listBrew) parts_.listBrew = [commands] { return AppsScanner::listBrewItems(*commands); };
    if (!parts_.listGlobals) parts_.listGlobals = [commands, locate] { return GlobalPackages::list(*commands, locate); };
    if (!parts_.latestGlobals) {
        parts_.latestGlobals = [commands, locate] { return GlobalPackages::latestVersions(*commands, locate); };
    }
    if (!parts_.listToolPackages) {
        parts_.listToolPackages = [commands, locate](const std::string& toolchain) {
            // The places are asked for on each call, not captured when the service is built.
            const Places& places = Places::current();
            const ToolchainPackages::Roots roots{places.home(), places.systemRoot(), places.homebrewPrefixes()};
            return ToolchainPackages::list(toolchain, roots, *commands, locate, directorySizeGB());
        };
    }
    if (!parts_.reclaim) {
        // The log is captured as a bare pointer, so it must outlive the background work that may
        // still use it.
        AuditLog* audit = parts_.audit;
        const std::string home = parts_.home;
        parts_.reclaim = [audit, home](const std::string& path, const std::string& label, bool permanent) {
            // Without an audit log nothing is removed: the outcome is a failure with a reason, and
            // DiskRemover isn't called.
            if (!audit) return ReclaimOutcome{label, 0, false, ReclaimOutcome::Failed{"Nothing records removals."}};
            return DiskRemover::reclaim({path}, label, *audit, permanent, DeletionGuard::homeScope(home));
        };
    }
    if (!parts_.scanContainers) {
        parts_.scanContainers = [commands, locate] { return ContainerInventory::scan(*commands, locate); };
    }
    if (!parts_.disposePermanently) {
        parts_.disposePermanently = [](const std::string& path, const std::optional<FileIdentity>& seen) {
            DisposalFunnel::Request request;
            request.path = path;
            request.lane = CleanDisposal::permanent;
            request.provenance = DisposalFunnel::Provenance::handNavigated;
            // The identity read when the package was listed goes along as the expected one, next
            // to the path.
            request.expectedIdentity = seen;
            return DisposalFunnel::dispose(request).removed();
        };
    }
}

void ToolsService::show(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    // Without a showToast part messages are dropped silently, and the actions work as before.
    if (parts_.showToast) parts_.showToast(text, style, std::move(icon));
}

// Static, because it runs in the background lane and must not touch the service. A command that
// can't start gets a result too: -1 for an empty list, and 127, the shell's code for a command not
// found, when the lookup fails. Callers therefore need only test for a nonzero exit.
ShellResult ToolsService::runTool(const ToolsServiceParts& parts, const std::vector<std::string>& arguments,
                                  std::optional<double> timeoutSeconds) {
    if (arguments.empty()) return ShellResult{"", "failed", -1};
    const std::string& program = arguments.front();
    const std::string path = program.starts_with('/') ? program : parts.findCommand(program);
    if (path.empty()) return ShellResult{"", program + ": command not found", 127};
    // The program is passed by itself, so the arguments start at the second element.
    return parts.commands->runInOwnSession(path, std::vector<std::string>(arguments.begin() + 1, arguments.end()),
                                           timeoutSeconds);
}

// Returns true when the value was refused, and the caller must then stop. A name such as "--force"
// would be read by the tool as an option instead of a package. The toast is shown here, so callers
// add none.
bool ToolsService::refuseOption(const std::string& value, const std::string& label) {
    if (!value.empty() && !value.starts_with('-')) return false;
    show(label + " failed \u2014 a name can't be empty or begin with \"-\"", ToastStyle::error, std::nullopt);
    return true;
}

// MARK: the Homebrew queue

void ToolsService::enqueueBrew(BrewJob job) {
    // A drain that is already running finds the new job in its own loop. Starting a second one
    // would let two brew commands run at the same time.
    brewQueue_.push_back(std::move(job));
    if (!brewDraining_) drainBrew(QPointer(this));
}

// Runs the queued jobs one after another, each to its end, before taking the next. It works
// through a QPointer and not `this`, because the service may be destroyed while a job is being
// awaited.
QCoro::Task<> ToolsService::drainBrew(QPointer<ToolsService> self) {
    self->brewDraining_ = true;
    while (self && !self->brewQueue_.empty()) {
        // The job leaves the queue before it runs, so jobs added in the meantime line up behind it
        // and the front is always one that hasn't started.
        BrewJob job = std::move(self->brewQueue_.front());
        self->brewQueue_.pop_front();
        auto running = job(self);
        co_await running;
    }
    // Nothing is awaited between finding the queue empty and lowering the flag, so no job can slip
    // in unnoticed on the service's thread.
    if (self) self->brewDraining_ = false;
}

// MARK: the command frame

bool ToolsService::runTracked(ToolCommand command, const std::string& key, const std::string& label,
                              std::function<void()> completion) {
    // The key stands for one item or kind of work. A second action on a busy key is turned down
    // without a toast, and its completion isn't called.
    if (parts_.tools->busy().contains(key)) return false;
    // The mark is set before the job is queued, so an action still waiting for brew already shows
    // as busy and can't be added twice.
    parts_.tools->changeBusy([&](ToolsState::Labels& busy) { busy[key] = label; });
    if (isBrew(command.arguments)) {
        enqueueBrew([command, key, label, completion](QPointer<ToolsService> self) {
            return runFrame(self, command, key, label, completion);
        });
    } else {
        // The returned task is dropped on purpose: a QCoro task starts at once and goes on without
        // its handle.
        runFrame(QPointer(this), std::move(command), key, label, std::move(completion));
    }
    return true;
}

// The parameters are taken by value so that they live in the coroutine's frame. References to the
// caller's strings would dangle after the first wait, when runTracked has already returned.
QCoro::Task<> ToolsService::runFrame(QPointer<ToolsService> self, ToolCommand command, std::string key,
                                     std::string label, std::function<void()> completion) {
    if (!self) co_return;
    const ToolsServiceParts parts = self->parts_;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, arguments = command.arguments] {
        return runTool(parts, arguments, std::nullopt);
    });
    const ShellResult result = co_await pending;
    if (!self) co_return;
    // The mark is cleared before the completion runs, so the completion may start another action
    // with the same key.
    self->parts_.tools->changeBusy([&](ToolsState::Labels& busy) { busy.erase(key); });
    if (result.exit != 0) {
        self->show(failureOf(label, command.arguments, result), ToastStyle::error, std::nullopt);
    } else {
        self->show(label + " \u2014 done", ToastStyle::success, kDoneSymbol);
    }
    // The completion runs after a failure as well, since a failed command may have changed
    // something. It can lead into outside code, so self is tested once more before the signal.
    if (completion) completion();
    if (self) emit self->actionFinished();
}

// MARK: Homebrew

void ToolsService::refreshBrew() {
    ToolsState& tools = *parts_.tools;
    // A refresh during a running scan is dropped; the flag comes down only when that scan has
    // published its list.
    if (tools.brewScanning()) return;
    tools.setBrewScanning(true);
    // The lambda captures nothing and takes self as a parameter. Captures would live in the
    // temporary lambda object, which is gone at the end of this statement, while parameters are
    // kept in the coroutine's frame. The other coroutine lambdas here follow the same rule.
    [](QPointer<ToolsService> self) -> QCoro::Task<> {
        auto list = self->parts_.listBrew;
        auto find = self->parts_.findCommand;
        auto pending = self->offMain_.run(QualityOfService::utility, [list, find] {
            // Whether brew is present is asked apart from the list, so that an empty list with
            // brew installed differs from having no brew.
            return std::make_pair(!find("brew").empty(), list());
        });
        auto found = co_await pending;
        if (!self) co_return;
        ToolsState& tools = *self->parts_.tools;
        tools.setBrewInstalled(found.first);
        tools.setBrewItems(std::move(found.second));
        tools.setBrewScanning(false);
        emit self->readFinished();
    }(QPointer(this));
}

// Sorts the output by its "==>" headings. The lines "==> Formulae", "wget", "==> Casks", "docker"
// give the names wget and docker, with docker alone in the cask set. Names before any heading
// count as formulae.
ToolsService::SearchResults ToolsService::parseBrewSearch(const std::string& output) {
    SearchResults results;
    bool casks = false;
    for (const auto& line : nonEmptyLines(output)) {
        const std::string piece(trimmedHorizontally(line));
        if (piece.empty()) continue;
        if (piece.starts_with("==>")) {
            // Each heading decides anew, so a later one without "cask" in it switches back to
            // formulae.
            casks = QString::fromStdString(piece).toLower().contains(QStringLiteral("cask"));
            continue;
        }
        results.names.push_back(piece);
        if (casks) results.casks.insert(piece);
    }
    // The cut comes after the cask set is filled, so that set may hold names which are no longer
    // in the list. It can tell the kind of a listed name, but it is not the list of casks shown.
    if (results.names.size() > kSearchNames) results.names.resize(kSearchNames);
    return results;
}

void ToolsService::searchBrew(const std::string& query) {
    const std::string trimmed(trimmedHorizontally(query));
    ToolsState& tools = *parts_.tools;
    // Stored before the length test, so a query too short to run also overtakes a search still on
    // its way, and that one's names aren't shown.
    latestSearch_ = trimmed;
    // The length is counted in characters, not bytes, so one accented letter is still too short. A
    // leading "-" would be read by brew as an option; such a query clears the results without a
    // toast.
    if (characterCount(trimmed) < 2 || trimmed.starts_with('-')) {
        tools.setBrewSearchResults({});
        return;
    }
    tools.setBrewSearching(true);
    [](QPointer<ToolsService> self, std::string trimmed) -> QCoro::Task<> {
        const ToolsServiceParts parts = self->parts_;
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, trimmed] {
            // Only the output is used. A search that fails or can't start and prints nothing gives
            // an empty result and no error toast.
            return parseBrewSearch(runTool(parts, ToolCommands::brewSearch(trimmed).arguments, kSearchSeconds).out);
        });
        auto results = co_await pending;
        if (!self) co_return;
        // A search overtaken by a newer one shows nothing of its own.
        if (trimmed != self->latestSearch_) co_return;
        ToolsState& tools = *self->parts_.tools;
        tools.setBrewSearchResults(std::move(results.names));
        tools.setBrewSearchCasks(std::move(results.casks));
        tools.setBrewSearching(false);
        emit self->readFinished();
    }(QPointer(this), trimmed);
}

void ToolsService::installBrew(const std::string& name, bool cask) {
    const std::string label = "Installing " + name;
    if (refuseOption(name, label)) return;
    QPointer self(this);
    // There is no BrewItem with an id before the install, so the key is made from the name:
    // "brew:wget".
    runTracked(ToolCommands::brewInstall(name, cask), "brew:" + name, label, [self] {
        if (self) self->refreshBrew();
    });
}

void ToolsService::uninstallBrew(const BrewItem& item) {
    const std::string label = "Removing " + item.name;
    if (refuseOption(item.name, label)) return;
    QPointer self(this);
    // Removing, updating and the update-all run share the item's id as their key, so only one of
    // them can hold an item at a time.
    runTracked(ToolCommands::brewUninstall(item.name, item.isCask), item.id, label, [self] {
        if (self) self->refreshBrew();
    });
}

void ToolsService::upgradeBrew(const BrewItem& item) {
    const std::string label = "Updating " + item.name;
    if (refuseOption(item.name, label)) return;
    QPointer self(this);
    runTracked(ToolCommands::brewUpgrade(item.name, item.isCask), item.id, label, [self] {
        if (self) self->refreshBrew();
    });
}

void ToolsService::upgradeAllBrew() {
    ToolsState& tools = *parts_.tools;
    std::vector<BrewItem> outdated;
    for (const auto& item : tools.brewItems()) {
        // An item with its own action running, or a name that reads as an option, is left alone.
        if (item.outdated && !tools.busy().contains(item.id) && !item.name.empty() && !item.name.starts_with('-'))
            outdated.push_back(item);
    }
    if (outdated.empty()) return;
    // All chosen items are marked at once, before the batch is queued, so they show as busy while
    // they wait. Each mark is cleared when its own upgrade ends.
    tools.changeBusy([&](ToolsState::Labels& busy) {
        for (const auto& item : outdated) busy[item.id] = "Updating";
    });
    // The coroutine takes its values as parameters, so they live in its frame.
    auto upgradeAll = [](QPointer<ToolsService> self, std::vector<BrewItem> outdated) -> QCoro::Task<> {
        std::size_t failed = 0;
        for (const auto& item : outdated) {
            // Tested at the start of each round because the next lines read the service's parts.
            // If the service is gone, the packages left over are not upgraded.
            if (!self) co_return;
            const ToolsServiceParts parts = self->parts_;
            auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, item] {
                return runTool(parts, ToolCommands::brewUpgrade(item.name, item.isCask).arguments, kUpgradeAllSeconds);
            });
            const ShellResult result = co_await pending;
            // A failure is only counted and the remaining packages are still tried, so the batch
            // ends in a single toast.
            if (result.exit != 0) ++failed;
            if (!self) co_return;
            self->parts_.tools->changeBusy([&](ToolsState::Labels& busy) { busy.erase(item.id); });
        }
        if (!self) co_return;
        // The list is read once after the batch, not after each package.
        self->refreshBrew();
        if (failed == 0) {
            self->show("Homebrew updates finished", ToastStyle::success, kDoneSymbol);
        } else {
            // The plural follows the number of packages tried, not the number that failed: 1
            // failure among 5 reads "1 of 5 Homebrew updates failed".
            self->show(std::to_string(failed) + " of " +
                           formatCountMessage("{count, plural, one {# Homebrew update failed} other {# Homebrew "
                                              "updates failed}}",
                                              static_cast<std::int64_t>(outdated.size())),
                       ToastStyle::error, std::nullopt);
        }
        emit self->actionFinished();
    };
    // The whole batch is one job in the queue, so another brew action waits until its last package
    // is done.
    enqueueBrew([upgradeAll, outdated](QPointer<ToolsService> self) { return upgradeAll(self, outdated); });
}

// MARK: global packages and versions

void ToolsService::installGlobal(const std::string& manager, const std::string& name) {
    const std::string label = "Installing " + name;
    if (refuseOption(name, label)) return;
    // The rescan is copied out of the parts, so this completion needs no pointer to the service.
    auto rescan = parts_.rescanDevSpace;
    runTracked(ToolCommands::globalInstall(manager, name), "global:" + name, label, [rescan] {
        if (rescan) rescan();
    });
}

void ToolsService::installVersion(const std::string& manager, const std::string& version) {
    // Building the command runs nothing, so an unknown manager can be reported first and the
    // version checked afterwards, before runTracked.
    auto command = ToolCommands::versionInstall(manager, version);
    if (!command) {
        show("Don't know how to install a version for " + manager + ".", ToastStyle::error, std::nullopt);
        return;
    }
    const std::string label = "Installing " + version;
    if (refuseOption(version, label)) return;
    QPointer self(this);
    // The key names the manager and not the version, so each manager installs one version at a
    // time; a second request is turned down while the first runs.
    runTracked(std::move(*command), "ver:" + manager, label, [self, manager] {
        if (!self) return;
        // The manager's name is also the toolchain id that ToolchainPackages::list knows, such as
        // "pyenv", so the matching list is the one loaded again.
        self->loadToolPackages(manager);
        if (self && self->parts_.rescanDevSpace) self->parts_.rescanDevSpace();
    });
}

void ToolsService::checkGlobalUpdates() {
    parts_.tools->setCliChecking(true);
    [](QPointer<ToolsService> self) -> QCoro::Task<> {
        auto lookup = self->parts_.latestGlobals;
        auto pending = self->offMain_.run(QualityOfService::utility, [lookup] { return lookup(); });
        const auto latest = co_await pending;
        if (!self) co_return;
        ToolsState& tools = *self->parts_.tools;
        // The packages are taken after the wait, not before it. A reload that finished during the
        // lookup would otherwise be overwritten with an older list.
        auto packages = tools.globalPackages();
        for (auto& package : packages) {
            // A package the lookup says nothing about has its latest version cleared, so an
            // earlier answer doesn't linger.
            auto found = latest.find(package.name);
            package.latest = found == latest.end() ? std::nullopt : std::optional(found->second);
        }
        tools.setGlobalPackages(std::move(packages));
        tools.setCliChecking(false);
        emit self->readFinished();
    }(QPointer(this));
}

// Replaces the whole list of global packages with a fresh one; upgradeGlobal and uninstallGlobal
// call it when their command has ended.
void ToolsService::reloadGlobals() {
    [](QPointer<ToolsService> self) -> QCoro::Task<> {
        auto list = self->parts_.listGlobals;
        auto pending = self->offMain_.run(QualityOfService::utility, [list] { return list(); });
        auto packages = co_await pending;
        if (!self) co_return;
        self->parts_.tools->setGlobalPackages(std::move(packages));
        emit self->readFinished();
    }(QPointer(this));
}

void ToolsService::upgradeGlobal(const GlobalPackage& package) {
    ToolsState& tools = *parts_.tools;
    if (tools.globalsBusy().contains(package.id)) return;
    // This is the same rule as in refuseOption, written out here because the toast has a different
    // wording.
    if (package.name.empty() || package.name.starts_with('-')) {
        show("Couldn't update " + package.name, ToastStyle::error, std::nullopt);
        return;
    }
    // Global packages have their own busy map, apart from the one runTracked uses. Upgrading and
    // uninstalling share it by package id, so they exclude each other.
    tools.changeGlobalsBusy([&](ToolsState::Labels& busy) { busy[package.id] = "Updating"; });
    [](QPointer<ToolsService> self, GlobalPackage package) -> QCoro::Task<> {
        const ToolsServiceParts parts = self->parts_;
        const auto arguments = GlobalPackages::upgradeCommand(package).arguments;
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, arguments] {
            return runTool(parts, arguments, std::nullopt);
        });
        const ShellResult result = co_await pending;
        if (!self) co_return;
        self->parts_.tools->changeGlobalsBusy([&](ToolsState::Labels& busy) { busy.erase(package.id); });
        if (result.exit != 0) {
            self->show("Couldn't update " + package.name, ToastStyle::error, std::nullopt);
        } else {
            self->show("Updated " + package.name, ToastStyle::success, kSealSymbol);
        }
        // The list is read again after a failure too, because the tool may have changed the
        // package before it gave up.
        self->reloadGlobals();
        emit self->actionFinished();
    }(QPointer(this), package);
}

void ToolsService::uninstallGlobal(const GlobalPackage& package) {
    ToolsState& tools = *parts_.tools;
    // The confirmation is closed before any test, so it goes away on the early returns as well.
    tools.setConfirmingCLI(std::nullopt);
    if (tools.globalsBusy().contains(package.id)) return;
    if (package.uninstallArguments.empty()) {
        // Not a plain package name: no command is built from it.
        show("Couldn't uninstall " + package.name, ToastStyle::error, std::nullopt);
        return;
    }
    tools.changeGlobalsBusy([&](ToolsState::Labels& busy) { busy[package.id] = "Uninstalling"; });
    [](QPointer<ToolsService> self, GlobalPackage package) -> QCoro::Task<> {
        const ToolsServiceParts parts = self->parts_;
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, package] {
            ShellResult result = runTool(parts, package.uninstallArguments, std::nullopt);
            // The entry is written in the lane right after the command, so it doesn't depend on
            // the service still being there.
            if (parts.audit) parts.audit->record("uninstall", package.name, 0, false, "");
            return result;
        });
        const ShellResult result = co_await pending;
        if (!self) co_return;
        self->parts_.tools->changeGlobalsBusy([&](ToolsState::Labels& busy) { busy.erase(package.id); });
        if (result.exit != 0) {
            self->show("Couldn't uninstall " + package.name, ToastStyle::error, std::nullopt);
        } else {
            self->show("Uninstalled " + package.name, ToastStyle::success, "trash");
        }
        self->reloadGlobals();
        emit self->actionFinished();
    }(QPointer(this), package);
}

// MARK: toolchain packages

void ToolsService::loadToolPackages(const std::string& toolchain) {
    // The flag is raised before the coroutine starts and comes down when the list is stored. Each
    // load replaces the entry of its own toolchain and leaves the others alone.
    parts_.tools->setToolPackagesLoading(true);
    [](QPointer<ToolsService> self, std::string toolchain) -> QCoro::Task<> {
        auto list = self->parts_.listToolPackages;
        auto pending = self->offMain_.run(QualityOfService::utility, [list, toolchain] { return list(toolchain); });
        auto packages = co_await pending;
        if (!self) co_return;
        ToolsState& tools = *self->parts_.tools;
        // Storing an empty list still creates the key, and that key is how
        // refreshLoadedToolPackages knows the toolchain was loaded.
        tools.changeToolPackages([&](auto& map) { map[toolchain] = std::move(packages); });
        tools.setToolPackagesLoading(false);
        emit self->readFinished();
    }(QPointer(this), toolchain);
}

void ToolsService::refreshLoadedToolPackages() {
    // The ids are copied first, so that no load is started while the loop walks the map that loads
    // write to.
    std::vector<std::string> loaded;
    for (const auto& [toolchain, packages] : parts_.tools->toolPackages()) loaded.push_back(toolchain);
    for (const auto& toolchain : loaded) loadToolPackages(toolchain);
}

void ToolsService::removeToolPackage(const ToolPackage& package, bool permanent) {
    ToolsState& tools = *parts_.tools;
    if (tools.pkgBusy().contains(package.id)) return;
    // Marked before the job is queued, so a package waiting its turn behind another brew job can't
    // be asked for twice.
    tools.changePkgBusy([&](ToolsState::Labels& busy) { busy[package.id] = "Removing"; });
    auto remove = [](QPointer<ToolsService> self, ToolPackage package, bool permanent) -> QCoro::Task<> {
        if (!self) co_return;
        const ToolsServiceParts parts = self->parts_;
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, package, permanent] {
            // The first way that fits is used: a reversible folder goes to reclaim, then comes the
            // tool's own uninstall command, then permanent deletion of the path. With none of
            // these the removal fails. `permanent` matters only to reclaim.
            if (package.reversible && package.path) {
                const ReclaimOutcome outcome = parts.reclaim(*package.path, package.name, permanent);
                const bool failed = std::holds_alternative<ReclaimOutcome::Failed>(outcome.status);
                // "Moved to Trash" is said only when the outcome is recoverable and something was
                // really freed; any other success reads "removed".
                return Removal{!failed, outcome.recoverable && outcome.didFree() ? "moved to Trash" : "removed"};
            }
            if (!package.removeArguments.empty()) {
                const bool ok = runTool(parts, package.removeArguments, std::nullopt).exit == 0;
                // Only a successful uninstall is recorded here. The reclaim part is handed the
                // audit log itself, so its branch adds no entry.
                if (ok && parts.audit) parts.audit->record("prune", package.name, package.sizeGB, false, "");
                return Removal{ok, "uninstalled"};
            }
            if (package.path) return Removal{parts.disposePermanently(*package.path, package.identity), "deleted"};
            return Removal{false, "skipped"};
        });
        const Removal removal = co_await pending;
        if (!self) co_return;
        self->parts_.tools->changePkgBusy([&](ToolsState::Labels& busy) { busy.erase(package.id); });
        if (removal.succeeded) {
            self->show(package.name + " " + removal.wording, ToastStyle::success, kSealSymbol);
        } else {
            self->show("Couldn't remove " + package.name, ToastStyle::error, std::nullopt);
        }
        // All loaded lists are read again, not just this toolchain's, and after a failure too, so
        // the rows match the disk.
        self->refreshLoadedToolPackages();
        if (self->parts_.rescanDevSpace) self->parts_.rescanDevSpace();
        emit self->actionFinished();
    };
    BrewJob job = [remove, package, permanent](QPointer<ToolsService> self) { return remove(self, package, permanent); };
    // This must agree with the order of the branches above. A package that goes to reclaim never
    // runs brew, even if its arguments name it, so it needn't wait in the queue; one removed by
    // `brew uninstall` must.
    const bool brew = !(package.reversible && package.path) && isBrew(package.removeArguments);
    if (brew) {
        enqueueBrew(std::move(job));
    } else {
        job(QPointer(this));
    }
}

void ToolsService::upgradeToolPackage(const ToolPackage& package) {
    ToolsState& tools = *parts_.tools;
    if (tools.pkgBusy().contains(package.id)) return;
    // The version folders listed by ToolchainPackages::versions are given no upgrade command, so
    // they end here with a toast, before anything is marked busy.
    if (!package.upgradeCommand || package.upgradeArguments.empty()) {
        show("No upgrade path for " + package.name, ToastStyle::error, std::nullopt);
        return;
    }
    tools.changePkgBusy([&](ToolsState::Labels& busy) { busy[package.id] = "Updating"; });
    auto upgrade = [](QPointer<ToolsService> self, ToolPackage package) -> QCoro::Task<> {
        if (!self) co_return;
        const ToolsServiceParts parts = self->parts_;
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, package] {
            return runTool(parts, package.upgradeArguments, std::nullopt);
        });
        const ShellResult result = co_await pending;
        if (!self) co_return;
        self->parts_.tools->changePkgBusy([&](ToolsState::Labels& busy) { busy.erase(package.id); });
        if (result.exit != 0) {
            self->show("Couldn't update " + package.name, ToastStyle::error, std::nullopt);
        } else {
            self->show("Updated " + package.name, ToastStyle::success, kSealSymbol);
        }
        self->refreshLoadedToolPackages();
        emit self->actionFinished();
    };
    // The job holds its own copy of the package, since the caller's reference may be gone by the
    // time the queue reaches it.
    BrewJob job = [upgrade, package](QPointer<ToolsService> self) { return upgrade(self, package); };
    if (isBrew(package.upgradeArguments)) {
        enqueueBrew(std::move(job));
    } else {
        job(QPointer(this));
    }
}

}  // namespace vantry
