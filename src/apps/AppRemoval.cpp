#include "apps/AppRemoval.h"

#include "apps/DebianPackageState.h"
#include "apps/FootprintHunt.h"
#include "apps/MeasurePathSizes.h"
#include "apps/RemovalPlanWording.h"
#include "base/CountWording.h"
#include "base/PathText.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

namespace vantry {

namespace {

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool isDesktopEntry(const InstalledApp& app) { return app.bundlePath.ends_with(".desktop"); }

OwnerRemoval::Tools ownerTools(const AppRemovalTools& tools) {
    OwnerRemoval::Tools found = tools.owners ? *tools.owners
                                : tools.runner ? OwnerRemoval::Tools::locate(*tools.runner)
                                               : OwnerRemoval::Tools{};
    if (tools.stepStarted) found.stepStarted = tools.stepStarted;
    return found;
}

OwnerRemoval::Outcome byOwner(const InstalledApp& app, const AppRemovalTools& tools) {
    if (!tools.runner) return {OwnerRemoval::Outcome::Kind::refused, "This item isn't safe to remove"};
    return OwnerRemoval::removeByOwner(*tools.runner, ownerTools(tools), app, tools.planAtLook);
}

bool isBelow(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The app's own files go as the user named them; its leftovers (what the
// user ticked of its footprint) may be its whole sandbox as well.
DisposalFunnel::Request request(const std::string& path, bool permanent, std::optional<std::int64_t> estimate,
                                DisposalFunnel::Provenance provenance = DisposalFunnel::Provenance::handNavigated) {
    DisposalFunnel::Request made;
    made.path = path;
    made.lane = permanent ? CleanDisposal::permanent : CleanDisposal::trash;
    made.estimatedBytes = estimate;
    made.provenance = provenance;
    return made;
}

// A leftover the user ticked, with the object the look read at its path.
DisposalFunnel::Request leftoverRequest(const std::string& path, bool permanent, std::optional<std::int64_t> estimate,
                                        const AppRemovalTools& tools) {
    auto made = request(path, permanent, estimate, DisposalFunnel::Provenance::appLeftover);
    if (auto seen = tools.seenAtLook.find(path); seen != tools.seenAtLook.end()) made.expectedIdentity = seen->second;
    return made;
}

std::vector<std::string> refusedPaths(const std::vector<DeletionGuard::Refusal>& refusals) {
    std::vector<std::string> paths;
    for (const auto& refusal : refusals) paths.push_back(refusal.path);
    return paths;
}

// What the app's files are when it is not packaged: the bundle, or an
// AppImage with its desktop entry, or an entry no package owns.
std::vector<std::string> ownFiles(const InstalledApp& app) {
    if (app.owner == AppOwner::appImage && app.contentPath) return {*app.contentPath, app.bundlePath};
    return {app.bundlePath};
}

// Why a removal failed, as a sentence of its own: the funnel's words, or
// the errno's, never the system's text.
std::string sentenceOf(const FileWriteError& error) {
    if (!error.description.empty()) return error.description;
    return capitalizingFirstLetter(error.cause(), "en") + ".";
}

// Why an unowned desktop entry outside the home stays.
constexpr const char* kSystemEntry =
    "It belongs to the system, and no package put it there, so Vantry leaves it where it is.";

}  // namespace

std::string AppDisposalOutcome::auditDetail() const {
    std::vector<std::string> parts;
    if (removedFiles >= 1) {
        parts.push_back(
            formatCountMessage("{count, plural, one {# related file} other {# related files}}", removedFiles));
    }
    if (!refused.empty()) {
        std::string list;
        for (const auto& path : refused) list += (list.empty() ? "" : ", ") + path;
        parts.push_back(formatCountMessage("{count, plural, one {# path refused by the safety guard: } other {# paths "
                                           "refused by the safety guard: }}",
                                           static_cast<std::int64_t>(refused.size())) +
                        list);
    }
    if (problem) parts.push_back(*problem);
    std::string detail;
    for (const auto& part : parts) detail += (detail.empty() ? "" : " · ") + part;
    return detail;
}

AppRemovalTools AppRemovalTools::standard(std::shared_ptr<CommandRunner> runner,
                                          std::function<bool(const std::string&, double)> quitAndWait) {
    AppRemovalTools tools;
    tools.dispose = [](const DisposalFunnel::Request& request) { return DisposalFunnel::dispose(request); };
    tools.quitAndWait = std::move(quitAndWait);
    tools.measure = &measurePathSizes;
    const Places& places = Places::current();
    tools.home = places.home();
    tools.runner = std::move(runner);
    return tools;
}

std::vector<std::string> AppRemovalTools::reach() const {
    if (!scope.empty()) return scope;
    // Read at each removal: the home's folders as they are now, so the
    // folders of an app installed after launch are within reach too.
    const Places& places = Places::current();
    std::vector<std::string> roots = DeletionGuard::defaultScope(places.home());
    for (const auto& surface : huntSurfaces(places)) {
        if (surface.privileged) continue;
        if (std::find(roots.begin(), roots.end(), surface.path) == roots.end()) roots.push_back(surface.path);
    }
    return roots;
}

namespace AppRemoval {

bool isPermissionDenied(const FileWriteError& error) { return error.isNoWritePermission(); }

std::string refusalSentence(DisposalFunnel::Refusal refusal) {
    switch (refusal) {
        case DisposalFunnel::Refusal::laneNeverDeletes:
        case DisposalFunnel::Refusal::noConstantRoot: return "Vantry wouldn't remove it from where it is.";
        case DisposalFunnel::Refusal::protectedStructure: return "The system or your account is built out of it.";
        case DisposalFunnel::Refusal::identityChanged: return "It changed while Vantry was looking at it.";
        case DisposalFunnel::Refusal::escapedItsRoot: return "It moved while Vantry was removing it.";
    }
    return "Vantry wouldn't remove it from where it is.";
}

BundleAttempt attemptBundle(const InstalledApp& app, const AppRemovalTools& tools) {
    BundleAttempt attempt;
    auto quit = [&] { return !tools.quitAndWait || tools.quitAndWait(app.bundlePath, 5); };

    if (isDesktopEntry(app) && OwnerRemoval::isPackaged(app)) {
        if (!quit()) {
            attempt.kind = BundleAttempt::Kind::stillOpen;
            return attempt;
        }
        const auto outcome = byOwner(app, tools);
        switch (outcome.kind) {
            case OwnerRemoval::Outcome::Kind::removed:
                attempt.kind = BundleAttempt::Kind::gone;
                attempt.leftThroughOwner = true;
                attempt.settingsKept = outcome.settingsKept;
                // Only what left the disk, as read after; nothing for an app
                // that was no longer installed.
                attempt.bytes = outcome.freedBytes;
                if (!outcome.said.isNothing()) attempt.departed.addGone(outcome.freedBytes);
                break;
            case OwnerRemoval::Outcome::Kind::stopped:
                attempt.kind = BundleAttempt::Kind::stopped;
                attempt.said = outcome.said;
                break;
            case OwnerRemoval::Outcome::Kind::partlyRemoved:
                attempt.kind = BundleAttempt::Kind::partlyRemoved;
                attempt.reason = outcome.reason;
                break;
            default:
                attempt.kind = BundleAttempt::Kind::blocked;
                attempt.reason = outcome.reason;
        }
        return attempt;
    }
    if (isDesktopEntry(app) && app.owner == AppOwner::none && !isBelow(app.bundlePath, tools.home)) {
        attempt.kind = BundleAttempt::Kind::blocked;
        attempt.reason = kSystemEntry;
        return attempt;
    }

    const std::vector<std::string> files = ownFiles(app);
    auto screening = DeletionGuard::screen(RemovalTarget::resolveAll(files, nullptr), tools.reach());
    attempt.refused = screening.refused;
    const std::string& main = files.front();
    const bool allowed = std::find(screening.allowed.begin(), screening.allowed.end(), main) != screening.allowed.end();
    if (!allowed || !exists(main)) {
        if (screening.refused.empty()) {
            attempt.kind = BundleAttempt::Kind::gone;
        } else {
            attempt.kind = BundleAttempt::Kind::blocked;
            attempt.reason = screening.refused.front().reason();
        }
        return attempt;
    }
    if (!quit()) {
        attempt.kind = BundleAttempt::Kind::stillOpen;
        return attempt;
    }
    const auto sizes = tools.measure ? tools.measure({main}) : std::map<std::string, std::int64_t>{};
    const std::int64_t bytes = sizes.contains(main) ? sizes.at(main) : 0;
    // An AppImage's entry follows it, once the AppImage itself is gone.
    const auto disposal = tools.dispose(request(main, false, std::nullopt));
    if (const auto* refusal = disposal.refusal()) {
        attempt.kind = BundleAttempt::Kind::blocked;
        attempt.reason = refusalSentence(refusal->refusal);
        return attempt;
    }
    if (const auto* failure = disposal.failure()) {
        if (isPermissionDenied(failure->error)) {
            attempt.kind = BundleAttempt::Kind::denied;
        } else {
            attempt.kind = BundleAttempt::Kind::blocked;
            attempt.reason = sentenceOf(failure->error);
        }
        return attempt;
    }
    if (exists(main)) {
        attempt.kind = BundleAttempt::Kind::blocked;
        attempt.reason = "It is still in place.";
        return attempt;
    }
    attempt.kind = BundleAttempt::Kind::gone;
    attempt.bytes = disposal.creditedBytes(bytes);
    attempt.departed.add(disposal, bytes);
    for (std::size_t index = 1; index < files.size(); ++index) {
        const bool entryAllowed =
            std::find(screening.allowed.begin(), screening.allowed.end(), files[index]) != screening.allowed.end();
        if (entryAllowed && exists(files[index])) attempt.departed.add(tools.dispose(request(files[index], false, std::nullopt)));
    }
    return attempt;
}

std::expected<std::optional<DebianRemovalPlan>, Outcome> ownerRemovalPlan(const InstalledApp& app,
                                                                          const AppRemovalTools& tools) {
    if (app.owner != AppOwner::dpkg || !app.package || !isDesktopEntry(app)) return std::optional<DebianRemovalPlan>{};
    if (!tools.runner) return std::unexpected(Outcome::missing("the package tool apt-get"));
    auto plan = OwnerRemoval::reviewedRemovalPlan(*tools.runner, ownerTools(tools), *app.package, app.name,
                                                  app.executablePath);
    if (!plan) return std::unexpected(plan.error());
    return std::optional<DebianRemovalPlan>(std::move(*plan));
}

std::expected<std::vector<std::string>, Outcome> keptByOwner(const InstalledApp& app, const AppRemovalTools& tools) {
    if (app.owner != AppOwner::dpkg || !app.package || !isDesktopEntry(app)) return std::vector<std::string>{};
    if (!tools.runner) return std::unexpected(Outcome::missing("the package tool dpkg-query"));
    const auto reading = readDebianPackage(*tools.runner, ownerTools(tools).dpkgQuery, *app.package);
    if (!reading) return std::unexpected(reading.error());
    return reading->conffiles;
}

FilePass runFilePass(const std::vector<std::string>& paths, const AppRemovalTools& tools) {
    FilePass pass;
    auto screening = DeletionGuard::screen(RemovalTarget::resolveAll(paths, nullptr), tools.reach());
    pass.refused = screening.refused;
    std::vector<std::string> kept;
    for (const auto& path : screening.allowed) {
        if (exists(path)) kept.push_back(path);
    }
    if (kept.empty()) return pass;
    const auto sizes = tools.measure ? tools.measure(kept) : std::map<std::string, std::int64_t>{};
    for (const auto& path : kept) {
        const auto disposal = tools.dispose(leftoverRequest(path, false, std::nullopt, tools));
        if (disposal.removed()) {
            if (exists(path)) {
                pass.stuck.push_back(path);
            } else {
                pass.removed.push_back(path);
                const auto size = sizes.find(path);
                const auto measured = size != sizes.end() ? std::optional(size->second) : std::nullopt;
                pass.freedBytes += disposal.creditedBytes(measured.value_or(0));
                pass.departed.add(disposal, measured.value_or(0));
            }
        } else if (disposal.refusal()) {
            pass.stuck.push_back(path);
        } else if (const auto* failure = disposal.failure()) {
            (isPermissionDenied(failure->error) ? pass.denied : pass.stuck).push_back(path);
        } else {
            pass.removed.push_back(path);  // already gone
        }
    }
    return pass;
}

BundleStep removeBundle(const InstalledApp& app, bool permanent, const AppRemovalTools& tools) {
    BundleStep step;
    auto problem = [&](std::string sentence, bool appManagement = false) {
        step.problem = std::move(sentence);
        step.needsAppManagement = appManagement;
        return step;
    };
    auto quit = [&] { return !tools.quitAndWait || tools.quitAndWait(app.bundlePath, 5); };

    if (isDesktopEntry(app) && OwnerRemoval::isPackaged(app)) {
        if (!quit()) return problem(app.name + " is still open. Quit it and try again.");
        const auto outcome = byOwner(app, tools);
        if (outcome.kind == OwnerRemoval::Outcome::Kind::removed) {
            step.removed = true;
            step.leftThroughOwner = true;
            step.ownerFreedBytes = outcome.freedBytes;
            step.settingsKept = outcome.settingsKept;
            step.alreadyGone = outcome.said.isNothing();
            step.packagesGone = outcome.packagesGone;
            step.packagesKept = outcome.packagesKept;
            return step;
        }
        if (outcome.kind == OwnerRemoval::Outcome::Kind::stopped) step.stoppedBy = outcome.said;
        step.partlyRemoved = outcome.kind == OwnerRemoval::Outcome::Kind::partlyRemoved;
        return problem(outcome.sentence());
    }
    if (isDesktopEntry(app) && app.owner == AppOwner::none && !isBelow(app.bundlePath, tools.home)) {
        return problem(kSystemEntry);
    }

    const std::vector<std::string> files = ownFiles(app);
    const std::vector<std::string> roots =
        isDesktopEntry(app) ? tools.reach()
                            : std::vector<std::string>{SystemRoot::resolve("/Applications"),
                                                       SystemRoot::resolve("/Applications/Utilities"),
                                                       joinPath(tools.home, "Applications")};
    auto screening = DeletionGuard::screen(RemovalTarget::resolveAll(files, nullptr), roots);
    const std::string& main = files.front();
    const bool allowed = std::find(screening.allowed.begin(), screening.allowed.end(), main) != screening.allowed.end();
    if (!allowed) return problem("This item isn't safe to remove");
    // A bundle already gone is gone, in a batch as alone.
    if (!exists(main)) {
        step.removed = true;
        return step;
    }

    if (app.caskToken) {
        (void)quit();
        if (!tools.runner) return problem("Homebrew didn't remove " + app.name);
        const auto outcome = OwnerRemoval::removeCask(*tools.runner, ownerTools(tools), *app.caskToken, app);
        if (outcome.kind == OwnerRemoval::Outcome::Kind::removed) {
            step.removed = true;
            step.leftThroughOwner = true;
            return step;
        }
        if (outcome.kind == OwnerRemoval::Outcome::Kind::stopped) step.stoppedBy = outcome.said;
        return problem(outcome.sentence());
    }
    if (!quit()) return problem(app.name + " is still open. Quit it and try again.");
    const auto disposal = tools.dispose(request(main, permanent, std::nullopt));
    if (disposal.refusal()) return problem("This item isn't safe to remove");
    if (const auto* failure = disposal.failure()) {
        if (isPermissionDenied(failure->error)) return problem("Vantry doesn't have permission", true);
        if (failure->error.kind == FileWriteError::Kind::readOnlyVolume) return problem("The volume is read-only");
        return problem(sentenceOf(failure->error));
    }
    if (exists(main)) return problem(app.name + (permanent ? " is still installed" : " is still in place"));
    if (const auto* left = std::get_if<DisposalFunnel::Removed>(&disposal.outcome)) step.bundleLeft = left->departure;
    if (disposal.removed() && disposal.basis == DisposalFunnel::ByteBasis::measured) {
        step.bundleMeasured = disposal.bytes;
    }
    for (std::size_t index = 1; index < files.size(); ++index) {
        const bool entryAllowed =
            std::find(screening.allowed.begin(), screening.allowed.end(), files[index]) != screening.allowed.end();
        if (entryAllowed && exists(files[index])) step.entries.add(tools.dispose(request(files[index], permanent, std::nullopt)));
    }
    step.removed = true;
    return step;
}

namespace {

struct LoopResult {
    int count = 0;
    std::int64_t bytes = 0;
    DepartureSums departed;
    std::vector<std::string> refused;  // what the funnel refused after the guard let it through
};

LoopResult removalLoop(const std::vector<std::string>& kept, const std::map<std::string, std::int64_t>& sizes,
                       bool permanent, const AppRemovalTools& tools) {
    LoopResult result;
    for (const auto& path : kept) {
        auto size = sizes.find(path);
        const std::optional<std::int64_t> measured =
            size == sizes.end() ? std::nullopt : std::optional<std::int64_t>(size->second);
        const auto disposal = tools.dispose(leftoverRequest(path, permanent, measured, tools));
        // Refused at the act (a link swapped in on its way since the look):
        // said as a refusal, never passed over as if it had gone.
        if (disposal.refusal()) result.refused.push_back(path);
        if (!disposal.removed() || exists(path)) continue;
        ++result.count;
        result.bytes += disposal.creditedBytes(measured.value_or(0));
        result.departed.add(disposal, measured.value_or(0));
    }
    return result;
}

std::vector<std::string> existing(const std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    for (const auto& path : paths) {
        if (exists(path)) kept.push_back(path);
    }
    return kept;
}

}  // namespace

AppRemovalTools seeingTheLook(AppRemovalTools tools, const std::map<std::string, AppFootprint>& footprints,
                              const std::string& appID) {
    const auto footprint = footprints.find(appID);
    if (footprint == footprints.end()) return tools;
    for (const auto& item : footprint->second.paths) {
        if (item.identity) tools.seenAtLook[item.path] = *item.identity;
    }
    tools.planAtLook = footprint->second.ownerRemoval;
    return tools;
}

AppDisposalOutcome disposeAppFiles(const InstalledApp& app, const std::vector<std::string>& related, bool permanent,
                                   const AppRemovalTools& tools) {
    AppDisposalOutcome outcome;
    auto screening = DeletionGuard::screen(RemovalTarget::resolveAll(related, nullptr), tools.reach());
    outcome.refused = refusedPaths(screening.refused);
    const std::vector<std::string> kept = existing(screening.allowed);
    std::vector<std::string> measured = kept;
    if (!isDesktopEntry(app)) measured.push_back(app.bundlePath);
    const auto sizes = tools.measure ? tools.measure(measured) : std::map<std::string, std::int64_t>{};
    const auto bundleSize = sizes.find(app.bundlePath);
    const BundleStep step = removeBundle(app, permanent, tools);
    if (!step.removed) {
        outcome.problem = step.problem;
        outcome.stoppedBy = step.stoppedBy;
        outcome.needsAppManagement = step.needsAppManagement;
        outcome.partlyRemoved = step.partlyRemoved;
        outcome.entryGone = step.partlyRemoved && !exists(app.bundlePath);
        return outcome;
    }
    // A package system's app counts what left the disk as read after it
    // went; a bundle what the funnel read of it at the act.
    const bool packaged = step.leftThroughOwner && OwnerRemoval::isPackaged(app);
    const std::int64_t bundleBytes = packaged                                          ? step.ownerFreedBytes
                                     : step.bundleMeasured                              ? *step.bundleMeasured
                                     : isDesktopEntry(app) || bundleSize == sizes.end() ? app.appBytes
                                                                                        : bundleSize->second;
    const LoopResult loop = removalLoop(kept, sizes, permanent, tools);
    outcome.removedBundle = true;
    outcome.removedFiles = loop.count;
    outcome.refused.insert(outcome.refused.end(), loop.refused.begin(), loop.refused.end());
    outcome.bundleBytes = bundleBytes;
    outcome.freedBytes = bundleBytes + loop.bytes;
    outcome.leftThroughOwner = step.leftThroughOwner;
    outcome.settingsKept = step.settingsKept;
    outcome.packagesGone = step.packagesGone;
    outcome.packagesKept = step.packagesKept;
    // The bundle's bytes go where it went: for good through its owner,
    // else as the funnel read the bundle itself back.
    outcome.departed = step.entries;
    if (step.alreadyGone) {
        // Nothing of it was there to go.
    } else if (step.leftThroughOwner || step.bundleLeft == DisposalFunnel::Departure::goneForGood) {
        outcome.departed.addGone(bundleBytes);
    } else if (step.bundleLeft == DisposalFunnel::Departure::inTrash) {
        outcome.departed.addTrashed(bundleBytes);
    }
    outcome.departed += loop.departed;
    outcome.filesDeparted = loop.departed;
    outcome.bundleInTrash = !step.leftThroughOwner && step.bundleLeft == DisposalFunnel::Departure::inTrash;
    return outcome;
}

AppDisposalOutcome disposeLeftoverFiles(const std::vector<std::string>& paths, bool permanent,
                                        const AppRemovalTools& tools) {
    AppDisposalOutcome outcome;
    auto screening = DeletionGuard::screen(RemovalTarget::resolveAll(paths, nullptr), tools.reach());
    outcome.refused = refusedPaths(screening.refused);
    const std::vector<std::string> kept = existing(screening.allowed);
    const auto sizes = tools.measure && !kept.empty() ? tools.measure(kept) : std::map<std::string, std::int64_t>{};
    const LoopResult loop = removalLoop(kept, sizes, permanent, tools);
    outcome.removedBundle = true;
    outcome.removedFiles = loop.count;
    outcome.refused.insert(outcome.refused.end(), loop.refused.begin(), loop.refused.end());
    outcome.freedBytes = loop.bytes;
    outcome.departed = loop.departed;
    outcome.filesDeparted = loop.departed;
    return outcome;
}

std::string workingText(const InstalledApp& app, int chosen, bool departed) {
    auto related = [&](const char* pattern) { return formatCountMessage(pattern, chosen); };
    if (departed) {
        if (chosen == 0) return "Nothing left to move…";
        return related("{count, plural, one {Moving # related file…} other {Moving # related files…}}");
    }
    if (app.isRunning) {
        if (chosen == 0) return "Quitting the app…";
        return related("{count, plural, one {Quitting, then removing # related file…} "
                       "other {Quitting, then removing # related files…}}");
    }
    if (chosen == 0) return "Removing the app…";
    return related("{count, plural, one {Removing the app and # related file…} "
                   "other {Removing the app and # related files…}}");
}

std::string doneText(const InstalledApp& app, int removedFiles, bool permanent, bool departed) {
    const std::string verb = permanent ? "Deleted" : "Moved to the Trash";
    const std::string files =
        formatCountMessage("{count, plural, one {# related file} other {# related files}}", removedFiles);
    if (departed) return removedFiles == 0 ? "Nothing was left" : verb + " · " + files;
    std::string head = verb;
    if (app.caskToken) head = "Uninstalled with Homebrew";
    if (OwnerRemoval::isPackaged(app) && isDesktopEntry(app)) head = "Uninstalled";
    return removedFiles == 0 ? head : head + " · " + files;
}

std::string doneText(const InstalledApp& app, const AppDisposalOutcome& outcome, bool departed) {
    const DepartureSums& files = outcome.filesDeparted;
    const int count = files.items();
    enum class Where { trash, gone, mixed, none };
    const Where filesWent = count == 0                   ? Where::none
                            : files.trashedItems == count ? Where::trash
                            : files.goneItems == count    ? Where::gone
                                                          : Where::mixed;
    auto filesText = [&](Where head) {
        std::string text = formatCountMessage("{count, plural, one {# related file} other {# related files}}", count);
        if (filesWent == head || filesWent == Where::mixed) return text;
        return text + (filesWent == Where::trash ? " moved to the Trash" : " deleted");
    };
    if (departed) {
        if (count == 0) return "Nothing was left";
        return (filesWent == Where::trash ? "Moved to the Trash" : "Deleted") + std::string(" \u00b7 ") +
               filesText(filesWent);
    }
    std::string head;
    Where headWent = Where::none;
    if (outcome.leftThroughOwner) {
        head = app.caskToken ? "Uninstalled with Homebrew" : "Uninstalled";
        // What went with the app's own package, as dpkg lists it after apt-get.
        if (outcome.packagesGone.size() > 1)
            head += " with " + RemovalPlanWording::packages({outcome.packagesGone.begin() + 1, outcome.packagesGone.end()});
    } else if (outcome.bundleInTrash) {
        head = "Moved to the Trash";
        headWent = Where::trash;
    } else {
        head = "Deleted";
        headWent = Where::gone;
    }
    std::string text = count == 0 ? head : head + " \u00b7 " + filesText(headWent);
    if (outcome.settingsKept) text += std::string(" \u00b7 ") + OwnerRemoval::kSettingsKept;
    if (!outcome.packagesKept.empty()) {
        text += " \u00b7 " + RemovalPlanWording::packages(outcome.packagesKept) +
                formatCountMessage("{count, plural, one { is still installed} other { are still installed}}",
                                   static_cast<std::int64_t>(outcome.packagesKept.size()));
    }
    return text;
}

}  // namespace AppRemoval

}  // namespace vantry
