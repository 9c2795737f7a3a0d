#include "apps/OwnerRemoval.h"

#include "apps/DebianPackageState.h"
#include "apps/DepartingFiles.h"
#include "apps/PackageManagerUpdates.h"
#include "base/CountWording.h"
#include "base/Text.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "processes/CommandPresence.h"
#include "ui/ValueFormatting.h"

#include <sys/stat.h>

namespace vantry::OwnerRemoval {

namespace {

const Log& uninstallLog() {
    static const Log log("uninstall");
    return log;
}

constexpr double kQuerySeconds = 30;
constexpr double kRemovalSeconds = 600;

Outcome refused(std::string reason) { return {Outcome::Kind::refused, std::move(reason)}; }
Outcome failed(std::string reason) { return {Outcome::Kind::failed, std::move(reason)}; }
Outcome removed(std::int64_t freedBytes = 0) {
    Outcome outcome{Outcome::Kind::removed, {}};
    outcome.freedBytes = freedBytes;
    return outcome;
}
Outcome stopped(vantry::Outcome said) {
    Outcome outcome{Outcome::Kind::stopped, {}};
    outcome.said = std::move(said);
    return outcome;
}
// It was not installed when Vantry looked: there was nothing to remove.
Outcome alreadyGone(bool settingsKept) {
    Outcome outcome = removed();
    outcome.said = vantry::Outcome::nothing();
    outcome.settingsKept = settingsKept;
    return outcome;
}
// The administrator prompt ended without running what it was asked to.
vantry::Outcome promptFailed(bool changedNothing) {
    vantry::Outcome said = vantry::Outcome::failedStep({}, {}, changedNothing);
    said.atPrompt = true;
    return said;
}
Outcome missingTool(const std::string& tool) {
    vantry::Outcome said = vantry::Outcome::missing("the package tool " + tool);
    said.tool = tool;
    return stopped(std::move(said));
}

// Runs one step, telling whoever listens first, and logs how it ended:
// what the tool printed goes to the log and the outcome's detail only.
StepRun step(CommandRunner& runner, const Tools& tools, const ToolStep& words, const std::string& program,
             const std::vector<std::string>& arguments) {
    if (tools.stepStarted) tools.stepStarted(words);
    StepRun run = runStep(runner, words, program, arguments, tools.pkexec);
    if (!run.outcome.isDone()) {
        uninstallLog().notice("{} {}: {} ({})", pub(words.tool), words.doing, pub(outcomeKindName(run.outcome)),
                              run.outcome.detail);
    }
    return run;
}

// What the tool's own list says after a removal: it lists the app, it
// answers that it does not know it, or its list could not be read.
enum class Listing { listed, notListed, unread };

Listing listAfter(CommandRunner& runner, const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& tool, const std::string& id) {
    ToolStep words;
    words.tool = tool;
    words.doing = "list " + id;
    words.limitSeconds = kQuerySeconds;
    const ShellResult listed = runner(program, arguments, kQuerySeconds);
    const vantry::Outcome ended = classifyEnding(words, listed);
    if (ended.isDone()) return Listing::listed;
    // It ran and said no: it does not know the app.
    if (ended.kind == OutcomeKind::failed) return Listing::notListed;
    uninstallLog().error("{} could not list {} after its removal ({})", pub(tool), id, pub(outcomeKindName(ended)));
    return Listing::unread;
}

// A removal's outcome read against the list: gone is gone whatever the tool
// said; still listed is the removal's own ending; unread confirms nothing.
Outcome afterRemoval(vantry::Outcome removal, Listing listing, const std::string& tool, const std::string& id) {
    if (listing == Listing::notListed) return removed();
    if (!removal.isDone()) {
        if (listing == Listing::listed) removal.changedNothing = true;
        return stopped(std::move(removal));
    }
    if (listing == Listing::listed) return failed(tool + " finished, but it still lists " + id + " as installed.");
    return failed(tool + " finished, but its list couldn't be read to confirm that " + id + " is gone.");
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The package's own files on disk now: its folders are left out, since
// other packages share them and dpkg keeps them while they hold anything.
std::vector<std::string> filesOnDisk(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const auto& path : paths) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) files.push_back(path);
    }
    return files;
}

// "its files are gone", "3 of its 5 files are gone", "its files are still
// there"; "" for a package that had no file on disk.
std::string filesClause(FilesLeft files) {
    if (files.before <= 0) return {};
    if (files.left <= 0) return "its files are gone, and ";
    if (files.left >= files.before) return "its files are still there, and ";
    const int gone = files.before - files.left;
    return formatCountMessage("{count, plural, one {# of its} other {# of its}}", gone) + " " +
           formatCountMessage("{count, plural, one {# file} other {# files}}", files.before) +
           formatCountMessage("{count, plural, one { is gone, and } other { are gone, and }}", gone);
}

// A removal that took some of the package and left dpkg knowing it: what
// dpkg reports now is the sentence; how apt-get ended only says why.
Outcome partlyRemoved(const vantry::Outcome& removal, const std::string& appName, const DebianPackageReading& after,
                      FilesLeft files) {
    const std::string why = removal.isDone() ? std::string("apt-get finished") : outcomeShortCause(removal);
    return {Outcome::Kind::partlyRemoved, sentenceStart(why, "apt-get", "en") + ", and " + appName +
                                              " was only partly removed: " + filesClause(files) +
                                              "dpkg now lists it as " + debianStatusWords(after.status) + "."};
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A flatpak removal that took some of the app and left flatpak listing it
// (or unable to say): what the deploy folder holds now is the sentence; how
// flatpak ended only says why.
Outcome flatpakPartlyRemoved(const vantry::Outcome& removal, const std::string& id, const DeployAfter& read,
                             bool listed) {
    const std::string why = removal.isDone() ? std::string("flatpak finished") : outcomeShortCause(removal);
    std::string left;
    if (!read.existsAfter) {
        left = "its deploy folder is gone";
    } else {
        if (read.filesBefore && !read.filesAfter) left = "its files/ folder is gone, ";
        left += (read.bytesLeft > 0 ? formatByteCount(read.bytesLeft) : std::string("nothing")) +
                " is left in its deploy folder";
    }
    return {Outcome::Kind::partlyRemoved,
            sentenceStart(why, "flatpak", "en") + ", and " + id + " was only partly removed: " + left +
                (listed ? ", and flatpak still lists it as installed."
                        : ", and flatpak's list couldn't be read to say whether it is still installed.")};
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

DebianRemovalPlanning::Ask freshAsk(CommandRunner& runner) {
    return [&runner](const std::string& program, const std::vector<std::string>& arguments, double seconds) {
        return runner(program, arguments, seconds);
    };
}

}  // namespace

Tools Tools::locate(CommandRunner& runner) {
    Tools tools;
    tools.dpkgQuery = locateSystemCommand(runner, "dpkg-query");
    tools.aptGet = locateSystemCommand(runner, "apt-get");
    tools.env = locateSystemCommand(runner, "env");
    tools.pkexec = locateSystemCommand(runner, "pkexec");
    tools.flatpak = findCommand("flatpak");
    tools.snap = findCommand("snap");
    tools.brew = findCommand("brew");
    return tools;
}

std::string Outcome::sentence() const {
    switch (kind) {
        case Kind::removed: return {};
        case Kind::stopped: return outcomeSentence(said, kRemoveAct);
        case Kind::refused:
        case Kind::failed:
        case Kind::partlyRemoved: return reason;
    }
    return reason;
}

PackageAfter packageAfter(const DebianPackageReading& before, const DebianPackageReading& after, FilesLeft files) {
    if (after.state == DebianPackageState::notInstalled || after.state == DebianPackageState::configFiles) {
        return PackageAfter::gone;
    }
    // Waiting on triggers is still installed: only a file gone, or a state
    // dpkg did not finish, shows that some of it went.
    const bool sameState = after.status == before.status || after.state == DebianPackageState::installed;
    if (sameState && files.left >= files.before) return PackageAfter::unchanged;
    return PackageAfter::partlyRemoved;
}

ToolStep planStep(const std::string& appName, double limitSeconds) {
    ToolStep words;
    words.tool = "apt-get";
    words.doing = "plan the removal of " + appName;
    words.family = ToolFamily::packages;
    words.limitSeconds = limitSeconds;
    words.missingPhrase = "the package tool apt-get";
    return words;
}

ToolStep debianRemovalStep(const std::string& appName) {
    ToolStep words;
    words.tool = "apt-get";
    words.doing = "remove " + appName;
    words.family = ToolFamily::packages;
    words.changes = true;
    words.behindPrompt = true;
    // The prompt's program runs as root, where the runner's signals cannot
    // reach it: awaited to its end.
    words.limitSeconds = runLimit("pkexec", kRemovalSeconds);
    words.missingPhrase = "the package tool apt-get";
    return words;
}

ToolStep flatpakRemovalStep(const std::string& id) {
    ToolStep words;
    words.tool = "flatpak";
    words.doing = "uninstall " + id;
    words.family = ToolFamily::flatpak;
    words.changes = true;
    words.limitSeconds = kRemovalSeconds;
    words.missingPhrase = "the package tool flatpak";
    return words;
}

ToolStep snapRemovalStep(const std::string& name) {
    ToolStep words;
    words.tool = "snap";
    words.doing = "remove " + name;
    words.family = ToolFamily::snap;
    words.changes = true;
    words.limitSeconds = kRemovalSeconds;
    words.missingPhrase = "the package tool snap";
    return words;
}

ToolStep caskRemovalStep(const std::string& appName) {
    ToolStep words;
    words.tool = "brew";
    words.doing = "uninstall " + appName;
    words.changes = true;
    words.limitSeconds = 120;
    words.missingPhrase = "Homebrew";
    return words;
}

bool isSnapName(std::string_view name) {
    if (name.size() < 2 || name.size() > 40 || name.front() == '-' || name.back() == '-') return false;
    bool letter = false;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') {
            letter = true;
        } else if (!(c >= '0' && c <= '9') && c != '-') {
            return false;
        }
    }
    return letter;
}

bool isCaskToken(std::string_view token) {
    if (token.empty()) return false;
    auto lowerOrDigit = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    if (!lowerOrDigit(token.front())) return false;
    for (char c : token) {
        if (!lowerOrDigit(c) && std::string_view("@._+-").find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::expected<DebianRemovalPlan, vantry::Outcome> debianRemovalPlan(CommandRunner& runner, const Tools& tools,
                                                                    const std::string& package,
                                                                    const std::string& appName,
                                                                    const std::string& program,
                                                                    const DebianRemovalPlanning::Ask& ask) {
    if (!AppUpdateFeeds::isDebianPackageName(package)) return std::unexpected(vantry::Outcome::unread("its package"));
    if (tools.aptGet.empty()) return std::unexpected(missingTool("apt-get").said);
    return DebianRemovalPlanning::plan(ask ? ask : freshAsk(runner), tools.planning(), package, program,
                                       planStep(appName, tools.planSeconds));
}

std::expected<DebianRemovalPlan, vantry::Outcome> reviewedRemovalPlan(CommandRunner& runner, const Tools& tools,
                                                                      const std::string& package,
                                                                      const std::string& appName,
                                                                      const std::string& program) {
    auto plan = debianRemovalPlan(runner, tools, package, appName, program);
    if (!plan || plan->refused() || plan->packages.empty()) return plan;
    auto sizes = DebianRemovalPlanning::packageBytes(freshAsk(runner), tools.planning(), plan->packages,
                                                     debianPackageReadStep(package));
    if (sizes) {
        plan->bytes = std::move(*sizes);
    } else {
        uninstallLog().notice("the sizes of what removing {} takes could not be read: {} ({})", package,
                              pub(outcomeKindName(sizes.error())), sizes.error().detail);
    }
    return plan;
}

Outcome removeDebianPackage(CommandRunner& runner, const Tools& tools, const std::string& package,
                            const std::string& appName, const std::string& program,
                            const std::optional<DebianRemovalPlan>& planned) {
    if (!AppUpdateFeeds::isDebianPackageName(package)) return refused(appName + " has no package name Vantry can pass on.");
    if (tools.dpkgQuery.empty()) return missingTool("dpkg-query");
    if (tools.aptGet.empty()) return missingTool("apt-get");
    if (tools.pkexec.empty()) {
        vantry::Outcome said = vantry::Outcome::missing("the administrator prompt (pkexec)");
        said.tool = "pkexec";
        return stopped(std::move(said));
    }
    if (tools.stepStarted) tools.stepStarted(debianPackageReadStep(appName));
    const auto before = readDebianPackage(runner, tools.dpkgQuery, package);
    if (!before) return stopped(before.error());
    if (before->state == DebianPackageState::notInstalled || before->state == DebianPackageState::configFiles) {
        return alreadyGone(before->state == DebianPackageState::configFiles);
    }
    // apt-get keeps a held package: asking it would only fail behind the prompt.
    if (before->held) return refused(heldPackageSentence(appName, package, "remove"));

    ShellResult essential = runner(tools.dpkgQuery, {"-W", "-f", "${Essential}", package}, kQuerySeconds);
    if (essential.exit == 0 && trimmed(essential.out) == "yes") {
        return refused(appName + " is an essential part of the system, so it stays.");
    }

    // What goes with it: the plan the review showed, else the one the
    // Installed page's figure comes from, made again.
    const ToolStep planning = planStep(appName, tools.planSeconds);
    if (tools.stepStarted) tools.stepStarted(planning);
    const bool ownPlan = planned && !planned->packages.empty() &&
                         planned->packages.front().substr(0, planned->packages.front().find(':')) == package;
    const auto plan = ownPlan ? std::expected<DebianRemovalPlan, vantry::Outcome>(*planned)
                              : debianRemovalPlan(runner, tools, package, appName, program);
    if (!plan) {
        uninstallLog().notice("the removal of {} could not be planned: {} ({})", package, pub(outcomeKindName(plan.error())),
                              plan.error().detail);
        return stopped(plan.error());
    }
    if (plan->refused()) return refused("Removing " + appName + " would also remove: " + joined(plan->others) + ".");
    if (plan->packages.empty()) {
        uninstallLog().error("apt-get would not remove {}, which dpkg lists as installed; nothing was removed", package);
        return stopped(vantry::Outcome::unread("what removing " + appName + " would do"));
    }
    // Exactly what the plan names, and nothing else, or nothing at all.
    std::vector<std::string> simulation{"-s", "remove"};
    simulation.insert(simulation.end(), plan->packages.begin(), plan->packages.end());
    const StepRun check = step(runner, tools, planning, tools.aptGet, simulation);
    if (!check.outcome.isDone()) return stopped(check.outcome);
    auto going = DebianRemovalPlanning::removedPackages(check.result.out);
    if (!going || going->empty()) {
        uninstallLog().error("the simulated removal of {} could not be read; nothing was removed", package);
        return stopped(vantry::Outcome::unread("what removing " + appName + " would do"));
    }
    std::vector<std::string> others;
    for (const auto& name : *going) {
        if (std::ranges::find(plan->packages, name) == plan->packages.end()) others.push_back(name);
    }
    if (!others.empty()) return refused("Removing " + appName + " would also remove: " + joined(others) + ".");

    // What their files take now, to count afterwards only what left the disk.
    std::vector<std::string> onDisk;
    for (const auto& name : plan->packages) {
        const auto files = debianPackageFiles(runner, tools.dpkgQuery, name);
        if (!files) uninstallLog().error("the files of {} could not be listed; what it frees is not counted", name);
        for (const auto& path : files.value_or(std::vector<std::string>{})) onDisk.push_back(SystemRoot::resolve(path));
    }
    const DepartingFiles departing = DepartingFiles::ofPaths(onDisk);
    const std::vector<std::string> present = filesOnDisk(onDisk);

    std::vector<std::string> removing{"remove", "-y"};
    removing.insert(removing.end(), plan->packages.begin(), plan->packages.end());
    uninstallLog().notice("removing {} with what goes with it: {}", package, pub(joined(plan->packages)));
    StepRun removal = step(runner, tools, debianRemovalStep(appName), tools.aptGet, removing);
    if (removal.outcome.isNothing()) return alreadyGone(false);
    // A prompt that printed nothing on the output ran nothing behind it,
    // whatever it exited with: apt-get is never named as having finished.
    const bool promptRanNothing = removal.outcome.isDone() && !passedThePrompt(removal.result);
    // What the package database and the disk say now decide what went.
    if (tools.stepStarted) tools.stepStarted(debianPackageReadStep(appName));
    const auto after = readDebianPackage(runner, tools.dpkgQuery, package);
    if (!after) {
        if (promptRanNothing) return stopped(promptFailed(false));
        if (!removal.outcome.isDone()) return stopped(std::move(removal.outcome));
        return failed("apt-get finished, but the package database couldn't be read to confirm that " + appName +
                      " is gone.");
    }
    const FilesLeft left{static_cast<int>(present.size()), static_cast<int>(filesOnDisk(present).size())};
    switch (packageAfter(*before, *after, left)) {
        case PackageAfter::gone: {
            Outcome outcome = removed(departing.bytesGone());
            outcome.settingsKept = after->state == DebianPackageState::configFiles;
            // What went with it, as dpkg lists each now.
            for (const auto& name : plan->packages) {
                const auto each = name == plan->packages.front() ? after : readDebianPackage(runner, tools.dpkgQuery, name);
                // One that cannot be read is said neither gone nor kept.
                if (!each) {
                    uninstallLog().error("{} could not be read back after the removal of {}", name, package);
                    continue;
                }
                const bool gone =
                    each->state == DebianPackageState::notInstalled || each->state == DebianPackageState::configFiles;
                (gone ? outcome.packagesGone : outcome.packagesKept).push_back(name);
            }
            return outcome;
        }
        case PackageAfter::partlyRemoved: return partlyRemoved(removal.outcome, appName, *after, left);
        case PackageAfter::unchanged: break;
    }
    if (promptRanNothing) return stopped(promptFailed(true));
    // Held meanwhile: the hold is why it stayed, read back from dpkg.
    if (after->held) return failed(heldPackageSentence(appName, package, "remove"));
    if (!removal.outcome.isDone()) {
        removal.outcome.changedNothing = true;
        return stopped(std::move(removal.outcome));
    }
    return failed("apt-get finished, but the package database still lists " + appName + " as " +
                  debianStatusWords(after->status) + ".");
}

bool DeployAfter::somethingWent() const {
    if (!existedBefore) return false;
    return !existsAfter || (filesBefore && !filesAfter) || bytesLeft < bytesBefore;
}

Outcome removeFlatpak(CommandRunner& runner, const Tools& tools, const std::string& id, bool userInstallation,
                      const std::optional<std::string>& deploy) {
    if (!AppUpdateFeeds::isFlatpakID(id)) return refused(id + " is no flatpak application id.");
    if (tools.flatpak.empty()) return missingTool("flatpak");
    const std::string installation = userInstallation ? "--user" : "--system";
    // The deploy folder as it stands before: what is said after counts from it.
    DeployAfter read;
    std::optional<DepartingFiles> before;
    if (deploy) {
        read.existedBefore = isFolder(*deploy);
        read.filesBefore = isFolder(*deploy + "/files");
        if (read.existedBefore) {
            before = DepartingFiles::ofTrees({*deploy});
            read.bytesBefore = before->bytesMeasured();
        }
    }
    StepRun removal =
        step(runner, tools, flatpakRemovalStep(id), tools.flatpak, {"uninstall", installation, "--noninteractive", id});
    if (removal.outcome.isNothing()) return alreadyGone(false);
    const Listing listing = listAfter(runner, tools.flatpak, {"info", installation, id}, "flatpak", id);
    if (listing != Listing::notListed && before) {
        read.existsAfter = isFolder(*deploy);
        read.filesAfter = isFolder(*deploy + "/files");
        read.bytesLeft = read.bytesBefore - before->bytesGone();
        if (read.existsAfter) read.bytesLeft = DepartingFiles::ofTrees({*deploy}).bytesMeasured();
        if (read.somethingWent()) return flatpakPartlyRemoved(removal.outcome, id, read, listing == Listing::listed);
    }
    Outcome outcome = afterRemoval(std::move(removal.outcome), listing, "flatpak", id);
    if (outcome.kind == Outcome::Kind::removed && before) outcome.freedBytes = before->bytesGone();
    return outcome;
}

Outcome removeSnap(CommandRunner& runner, const Tools& tools, const std::string& name) {
    if (!isSnapName(name)) return refused(name + " is no snap name.");
    if (tools.snap.empty()) return missingTool("snap");
    StepRun removal = step(runner, tools, snapRemovalStep(name), tools.snap, {"remove", name});
    if (removal.outcome.isNothing()) return alreadyGone(false);
    const Listing listing = listAfter(runner, tools.snap, {"list", name}, "snap", name);
    return afterRemoval(std::move(removal.outcome), listing, "snap", name);
}

Outcome removeCask(CommandRunner& runner, const Tools& tools, const std::string& token, const InstalledApp& app) {
    if (!isCaskToken(token)) return refused("This item isn't safe to remove");
    if (tools.brew.empty()) {
        vantry::Outcome said = vantry::Outcome::missing("Homebrew");
        said.tool = "brew";
        return stopped(std::move(said));
    }
    StepRun removal = step(runner, tools, caskRemovalStep(app.name), tools.brew, {"uninstall", "--cask", token});
    if (!exists(app.bundlePath)) return removed();
    if (!removal.outcome.isDone()) {
        removal.outcome.changedNothing = true;
        return stopped(std::move(removal.outcome));
    }
    return failed("Homebrew finished, but " + app.name + " is still in place.");
}

bool isPackaged(const InstalledApp& app) {
    return app.owner == AppOwner::dpkg || app.owner == AppOwner::flatpakUser || app.owner == AppOwner::flatpakSystem ||
           app.owner == AppOwner::snap;
}

bool leavesThroughOwner(const InstalledApp& app) {
    return app.caskToken.has_value() || (isPackaged(app) && app.bundlePath.ends_with(".desktop"));
}

Outcome removeByOwner(CommandRunner& runner, const Tools& tools, const InstalledApp& app,
                      const std::optional<DebianRemovalPlan>& planned) {
    const std::string package = app.package.value_or("");
    if (app.owner == AppOwner::dpkg)
        return removeDebianPackage(runner, tools, package, app.name, app.executablePath, planned);
    // A flatpak's deploy folder is read back by its removal itself.
    if (app.owner == AppOwner::flatpakUser || app.owner == AppOwner::flatpakSystem)
        return removeFlatpak(runner, tools, package, app.owner == AppOwner::flatpakUser, app.contentPath);
    if (app.owner != AppOwner::snap) return refused("This item isn't safe to remove");
    // A snap's file: measured before, read after.
    const DepartingFiles departing =
        app.contentPath ? DepartingFiles::ofTrees({*app.contentPath}) : DepartingFiles::ofPaths({});
    Outcome outcome = removeSnap(runner, tools, package);
    if (outcome.kind == Outcome::Kind::removed) outcome.freedBytes = departing.bytesGone();
    return outcome;
}

}  // namespace vantry::OwnerRemoval
