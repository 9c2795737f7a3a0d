/*
 * Removes apps, their support files and the leftovers of departed apps, either from one app's
 * profile or as a batch. Both ways split the chosen paths into ordinary ones, which go through
 * AppRemoval off the main thread, and those needing root, which go to the privileged helper. The
 * bundle comes first, and support files that need root are touched only once an app's bundle is
 * gone. A batch keeps its progress in the shared UninstallRun, which the steps change one app at a
 * time and finishBatch closes. Results are collected as sums and held-back reasons, then turned
 * into audit records, state changes and one toast.
 */
#include "apps/UninstallReview.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "base/CountWording.h"
#include "base/PathText.h"
#include "base/services/BackgroundLane.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

namespace {

const Log& uninstallLog() {
    static const Log log("uninstall");
    return log;
}

// Binary gigabytes, 1024 to the third power, so 536,870,912 bytes are recorded as 0.5.
constexpr double kBytesPerGB = 1'073'741'824.0;
constexpr const char* kRemoving = "Removing";

using HoldBack = PrivilegedRemovalReport::HoldBack;

// Merges a report into the running one: what was held back first keeps its
// reason, and a path removed later is no longer held back.
void merge(PrivilegedRemovalReport& running, const PrivilegedRemovalReport& added) {
    // All additions come before the erase, so it sees the removals of both reports. If the running
    // report holds /a as stuck, and the added one removes /a and holds /b, the result has /a
    // removed and only /b held back.
    running.removed.insert(added.removed.begin(), added.removed.end());
    for (const auto& [path, reason] : added.heldBack) running.heldBack.try_emplace(path, reason);
    std::erase_if(running.heldBack, [&](const auto& entry) { return running.removed.contains(entry.first); });
    running.freedBytes += added.freedBytes;
}

// Keeps the order of first appearance: {"/a", "", "/b", "/a"} gives {"/a", "/b"}. Each path is
// searched for in the result so far, which suits short lists.
std::vector<std::string> distinctNonEmpty(const std::vector<std::string>& paths) {
    std::vector<std::string> distinct;
    for (const auto& path : paths) {
        if (!path.empty() && std::find(distinct.begin(), distinct.end(), path) == distinct.end()) distinct.push_back(path);
    }
    return distinct;
}

// Text for the audit record, empty when nothing was refused. One refusal of /a reads as "1 item(s)
// refused by the safety guard: /a (" followed by the kind's id and a closing bracket.
std::string refusalsDetail(const std::vector<DeletionGuard::Refusal>& refusals) {
    if (refusals.empty()) return {};
    std::string list;
    for (const auto& refusal : refusals) {
        list += (list.empty() ? "" : ", ") + refusal.path + " (" + refusal.kind.id() + ")";
    }
    return std::to_string(refusals.size()) + " item(s) refused by the safety guard: " + list;
}

}  // namespace

// MARK: - Removing an app from its profile

namespace {

// The reasons are tried in order of what the user can act on: the helper being off, then silent.
// Any other reason, an out-of-reach path included, ends in the last sentence. The wording holds
// only while nothing has been deleted, so it fits a bundle attempt and not a later file pass.
std::string helperBlockMessage(const std::string& name, const std::map<std::string, HoldBack>& heldBack) {
    auto any = [&](HoldBack reason) {
        return std::any_of(heldBack.begin(), heldBack.end(), [&](const auto& entry) { return entry.second == reason; });
    };
    if (any(HoldBack::helperOff)) return name + " couldn't be removed. Turn on Vantry's helper in Settings. Nothing was deleted.";
    if (any(HoldBack::noAnswer)) return name + " couldn't be removed. Vantry's helper didn't answer. Nothing was deleted.";
    return name + " is protected by the system — even Vantry's helper couldn't remove it. Nothing was deleted.";
}

}  // namespace

// Entry point from an app's profile. Vantry's own app is refused, and a list with nothing but
// empty paths does nothing, so no busy mark is set that would need clearing.
void AppsService::removeItems(const std::vector<std::string>& paths, const InstalledApp& app) {
    if (isOwnApp(app)) return;
    std::vector<std::string> kept;
    for (const auto& path : paths) {
        if (!path.empty()) kept.push_back(path);
    }
    if (kept.empty()) return;
    std::vector<std::string> privileged;
    // The need for root is known only from the app's footprint. With no footprint, or for a path
    // it does not list, the path counts as ordinary and may still reach the helper later if the
    // file pass is denied.
    if (auto footprint = parts_.apps->footprints().find(app.id); footprint != parts_.apps->footprints().end()) {
        for (const auto& item : footprint->second.paths) {
            if (item.requiresPrivilege && std::find(kept.begin(), kept.end(), item.path) != kept.end()) {
                privileged.push_back(item.path);
            }
        }
    }
    std::vector<std::string> ordinary;
    for (const auto& path : kept) {
        if (std::find(privileged.begin(), privileged.end(), path) == privileged.end()) ordinary.push_back(path);
    }
    const bool includesBundle = std::find(ordinary.begin(), ordinary.end(), app.bundlePath) != ordinary.end();
    // Set before the coroutine starts. Each way out of runRemoval while the service lives clears
    // it again, either through its end lambda or just before finishRemoval.
    parts_.apps->setBusy(app.id, kRemoving);
    runRemoval(QPointer(this), app, std::move(ordinary), std::move(privileged), includesBundle);
}

// Runs up to three stages: the bundle, the ordinary files, then the files that need root. A bundle
// that was asked for and stays ends the run at once, so support files are not taken from an app
// that remains. The sums and the report grow across the stages and are handed to finishRemoval
// together.
QCoro::Task<> AppsService::runRemoval(QPointer<AppsService> self, InstalledApp app, std::vector<std::string> ordinary,
                                      std::vector<std::string> privileged, bool includesBundle) {
    if (!self) co_return;
    std::set<std::string> removed;
    std::int64_t freed = 0;
    DepartureSums departed;
    bool leftThroughOwner = false;
    std::vector<DeletionGuard::Refusal> refusals;
    PrivilegedRemovalReport report;
    const AppRemovalTools tools = *self->parts_.removal;
    // Closes a run that stops early. It reaches through self, so it may be called only after self
    // has been tested following the last wait.
    auto end = [&](const std::string& text, ToastStyle style) {
        self->parts_.apps->clearBusy(app.id);
        self->toast(text, style);
    };

    if (includesBundle) {
        auto attempting = runOffMain(QualityOfService::userInitiated, [app, tools] { return AppRemoval::attemptBundle(app, tools); });
        AppRemoval::BundleAttempt attempt = co_await attempting;
        if (!self) co_return;
        // Refusals are collected before the outcome is looked at, but the early exits below drop
        // them; only a run that reaches finishRemoval reports them.
        refusals.insert(refusals.end(), attempt.refused.begin(), attempt.refused.end());
        using Kind = AppRemoval::BundleAttempt::Kind;
        switch (attempt.kind) {
            case Kind::gone:
                removed = {app.bundlePath};
                freed = attempt.bytes;
                departed += attempt.departed;
                leftThroughOwner = attempt.leftThroughOwner;
                break;
            case Kind::blocked:
                end(app.name + " couldn't be removed. " + attempt.reason + " Nothing was deleted.", ToastStyle::error);
                co_return;
            case Kind::stillOpen:
                end(app.name + " is still running and didn't quit — it may have unsaved changes. Quit it, then Remove "
                               "again. Nothing was deleted.",
                    ToastStyle::error);
                co_return;
            case Kind::stopped:
                end(app.name + " stays: the administrator prompt was dismissed. Nothing was deleted.", ToastStyle::info);
                co_return;
            // Lacking permission is the one failed attempt that gets a second try, through the
            // helper. The bundle's known size goes along because the helper's answer is read only
            // for which paths went.
            case Kind::denied: {
                auto asking = self->removePrivilegedPaths({app.bundlePath}, PrivilegedRemoval::Target::appBundle, false,
                                                          {{app.bundlePath, app.appBytes}});
                PrivilegedRemovalReport bundleReport = co_await asking;
                if (!self) co_return;
                if (!bundleReport.removed.contains(app.bundlePath)) {
                    end(helperBlockMessage(app.name, bundleReport.heldBack), ToastStyle::error);
                    co_return;
                }
                // Plain assignment is enough here, as the bundle is the first stage and nothing
                // else has been recorded yet.
                removed = {app.bundlePath};
                freed = bundleReport.freedBytes;
                // The helper deletes for good; it never moves to a Trash.
                departed.addGone(bundleReport.freedBytes);
                break;
            }
        }
    }

    std::vector<std::string> files;
    // The bundle was dealt with above and must not go through the file pass a second time.
    for (const auto& path : ordinary) {
        if (path != app.bundlePath) files.push_back(path);
    }
    if (!files.empty()) {
        auto passing = runOffMain(QualityOfService::userInitiated, [files, tools] { return AppRemoval::runFilePass(files, tools); });
        AppRemoval::FilePass pass = co_await passing;
        if (!self) co_return;
        refusals.insert(refusals.end(), pass.refused.begin(), pass.refused.end());
        removed.insert(pass.removed.begin(), pass.removed.end());
        freed += pass.freedBytes;
        departed += pass.departed;
        // Files the ordinary pass had no permission for go to the helper. Their sizes are looked
        // up in the footprints, and the helper's removals are added to the same sums as the pass's
        // own.
        if (!pass.denied.empty()) {
            auto asking = self->removePrivilegedPaths(pass.denied, PrivilegedRemoval::Target::supportFile, false,
                                                      self->footprintSizes(pass.denied));
            PrivilegedRemovalReport deniedReport = co_await asking;
            if (!self) co_return;
            merge(report, deniedReport);
            removed.insert(deniedReport.removed.begin(), deniedReport.removed.end());
            freed += deniedReport.freedBytes;
            departed.addGone(deniedReport.freedBytes, static_cast<int>(deniedReport.removed.size()));
        }
        if (!pass.stuck.empty()) {
            // Stuck files have no report of their own, so one is made for them. That puts them in
            // the merged report, from which the closing message is taken.
            PrivilegedRemovalReport stuck;
            for (const auto& path : pass.stuck) stuck.heldBack.try_emplace(path, HoldBack::stuck);
            merge(report, stuck);
        }
    }
    // These paths went straight here without an ordinary attempt. They are reached only if the
    // bundle was not part of the request or has gone.
    if (!privileged.empty()) {
        auto asking = self->removePrivilegedPaths(privileged, PrivilegedRemoval::Target::supportFile, false,
                                                  self->footprintSizes(privileged));
        PrivilegedRemovalReport privilegedReport = co_await asking;
        if (!self) co_return;
        merge(report, privilegedReport);
        removed.insert(privilegedReport.removed.begin(), privilegedReport.removed.end());
        freed += privilegedReport.freedBytes;
        departed.addGone(privilegedReport.freedBytes, static_cast<int>(privilegedReport.removed.size()));
    }
    self->parts_.apps->clearBusy(app.id);
    self->finishRemoval(app, removed, {freed, departed, leftThroughOwner}, refusals, report);
}

// Publishes the result of one removal: the receipt, the footprint, the lists, the audit record and
// the Trash prompt, then at most one toast. The later steps depend on the first, since forgetting
// the app takes it out of what the receipt's page shows.
void AppsService::finishRemoval(const InstalledApp& app, const std::set<std::string>& removed,
                                const RemovalSums& sums, const std::vector<DeletionGuard::Refusal>& refusals,
                                const PrivilegedRemovalReport& report) {
    const std::int64_t freedBytes = sums.freedBytes;
    const bool bundleGone = removed.contains(app.bundlePath);
    // Set only when the bundle itself went and did so through its owner. A removal of support
    // files alone is never worded as an uninstall.
    const bool packaged = bundleGone && sums.leftThroughOwner;
    // Published before the app leaves the list, so its page's receipt has it.
    if (!removed.empty()) parts_.apps->setLastRemoval(AppsState::RemovalOutcome{app.id, sums.departed, packaged});
    pruneFootprint(app.id, removed);
    if (bundleGone) {
        forget({app.id});
        // Uninstalled here, so never announced as departed.
        forgetDepartures({app.bundlePath});
    }
    const double gigabytes = static_cast<double>(freedBytes) / kBytesPerGB;
    const double trashedGigabytes = static_cast<double>(sums.departed.trashedBytes) / kBytesPerGB;
    if (!removed.empty()) {
        // Refusals reach the audit record only when something was removed as well. If all was
        // refused, the toast below is the only trace left by this method.
        if (parts_.audit)
            parts_.audit->record("uninstall", app.name, gigabytes, sums.departed.trashedItems > 0, refusalsDetail(refusals));
        // The Trash prompt grows only by what is in the Trash.
        if (parts_.growTrashPrompt && sums.departed.trashedBytes >= 1) parts_.growTrashPrompt(trashedGigabytes);
    }
    // Anything held back outranks the success message, even when other files went. It shows as an
    // error if nothing was removed and as information if part of the work was done.
    if (auto message = report.summary()) return toast(*message, removed.empty() ? ToastStyle::error : ToastStyle::info);
    if (!removed.empty()) {
        const std::string said = DepartureWording::sentence(sums.departed);
        return toast(packaged ? "Uninstalled " + app.name + " · " + said : said, ToastStyle::success, "trash");
    }
    // Reached only when nothing was removed and nothing was held back, so the guard's refusals are
    // the whole story. With no refusals either, the method ends without a toast.
    if (!refusals.empty()) {
        if (refusals.size() == 1) {
            return toast("Kept " + lastPathComponent(refusals[0].path) + ". " + refusals[0].reason() + ".",
                         ToastStyle::info);
        }
        toast("Kept " + std::to_string(refusals.size()) + " items Vantry wouldn't remove. " + refusals[0].reason() +
                  ", and others.",
              ToastStyle::info);
    }
}

// Works on a copy and hands it back through setFootprint, as the footprints are only read here.
// Removing nothing, or an app without a footprint, leaves the state untouched.
void AppsService::pruneFootprint(const std::string& appID, const std::set<std::string>& removed) {
    if (removed.empty()) return;
    auto found = parts_.apps->footprints().find(appID);
    if (found == parts_.apps->footprints().end()) return;
    AppFootprint footprint = found->second;
    std::erase_if(footprint.paths, [&](const AttributedPath& path) { return removed.contains(path.path); });
    parts_.apps->setFootprint(appID, std::move(footprint));
}

// MARK: - Removals through the helper

QCoro::Task<PrivilegedRemovalReport> AppsService::removePrivilegedPaths(std::vector<std::string> paths,
                                                                        PrivilegedRemoval::Target target, bool permanent,
                                                                        std::map<std::string, std::int64_t> sizes) {
    // Sends paths to the helper and always comes back with a report, also when the helper cannot
    // be used. Each gate below ends early with its own reason: helper off, paths out of reach, or
    // no answer. Callers therefore need no separate error path, only the report.
    const std::vector<std::string> distinct = distinctNonEmpty(paths);
    if (distinct.empty()) co_return PrivilegedRemovalReport::empty();
    QPointer self(this);
    // A missing power state counts as an unreachable helper. Every path is held back as helperOff,
    // which leads to the advice to turn the helper on.
    if (!parts_.power || !parts_.power->helperReachable()) {
        uninstallLog().notice("helper not approved; {} path(s) left in place", distinct.size());
        PrivilegedRemovalReport report;
        for (const auto& path : distinct) report.heldBack[path] = HoldBack::helperOff;
        co_return report;
    }
    // Only the allowed paths are sent to the helper. The refused ones travel on in the report, so
    // a mixed list is handled in part and not rejected as a whole.
    const auto verdict = parts_.helperScreen(distinct, target);
    if (verdict.allowed.empty()) {
        uninstallLog().notice("no {} target accepts any of {} path(s); the helper was not asked", rawValue(target),
                              distinct.size());
        PrivilegedRemovalReport report;
        for (const auto& path : distinct) report.heldBack[path] = HoldBack::outOfReach;
        co_return report;
    }
    // A helper that is not enabled at this point gives the same report as one that stays silent;
    // the false argument marks that there was no answer.
    if (!parts_.helperEnabled()) {
        uninstallLog().error("helper did not answer for {} path(s)", verdict.allowed.size());
        co_return PrivilegedRemovalReport(distinct, verdict.refused, false, {}, sizes);
    }
    auto sending = parts_.removeAsPrivileged(verdict.allowed, target, permanent);
    std::optional<std::vector<PrivilegedRemovalResult>> answer = co_await sending;
    if (!answer) {
        uninstallLog().error("helper did not answer for {} path(s)", verdict.allowed.size());
        co_return PrivilegedRemovalReport(distinct, verdict.refused, false, {}, sizes);
    }
    // Only a path the helper names as removed counts. If three were sent and the answer says /a
    // went, /b did not, and leaves /c out, the set holds just /a.
    std::set<std::string> removed;
    for (const auto& result : *answer) {
        if (result.removed) removed.insert(result.path);
    }
    PrivilegedRemovalReport report(distinct, verdict.refused, true, removed, sizes);
    uninstallLog().notice("helper removed {} of {} path(s), held {} back", report.removed.size(), distinct.size(),
                          report.heldBack.size());
    co_return report;
}

// Searches the footprints of all apps, not just one, since the caller passes bare paths. A path
// that no footprint lists is missing from the map, and where two footprints list the same path the
// one visited last sets the size.
std::map<std::string, std::int64_t> AppsService::footprintSizes(const std::vector<std::string>& paths) const {
    std::map<std::string, std::int64_t> sizes;
    for (const auto& [id, footprint] : parts_.apps->footprints()) {
        for (const auto& item : footprint.paths) {
            if (std::find(paths.begin(), paths.end(), item.path) != paths.end()) sizes[item.path] = item.sizeBytes;
        }
    }
    return sizes;
}

// One more try for a bundle that was refused for lack of permission. If the helper is off, not
// enabled or silent, the first outcome comes back unchanged, so the user still sees the original
// reason for the block.
QCoro::Task<AppDisposalOutcome> AppsService::retryBlockedBundle(AppDisposalOutcome first, InstalledApp app,
                                                                bool permanent) {
    if (!parts_.power || !parts_.power->helperReachable()) {
        uninstallLog().notice("helper not approved; leaving {} blocked", app.name);
        co_return first;
    }
    parts_.apps->changeUninstallRun(
        [&](UninstallRun& run) { run.stages[app.id] = UninstallStage::working("Asking Vantry's helper…"); });
    if (!parts_.helperEnabled()) {
        uninstallLog().error("helper did not answer for {}; reporting the block", app.name);
        co_return first;
    }
    auto sending = parts_.removeAsPrivileged({app.bundlePath}, PrivilegedRemoval::Target::appBundle, permanent);
    std::optional<std::vector<PrivilegedRemovalResult>> answer = co_await sending;
    if (!answer) {
        uninstallLog().error("helper did not answer for {}; reporting the block", app.name);
        co_return first;
    }
    // The answer must name this very bundle path and mark it removed. An empty answer, or one
    // about another path, leaves the app counted as blocked.
    const bool removed = std::any_of(answer->begin(), answer->end(), [&](const PrivilegedRemovalResult& result) {
        return result.path == app.bundlePath && result.removed;
    });
    if (removed) {
        uninstallLog().notice("removed {} through the privileged helper", app.name);
        // The bytes are the app's size as known beforehand. The first attempt's refusals are
        // carried over so that they still count in the run.
        AppDisposalOutcome outcome{true, 0, app.appBytes, app.appBytes, std::nullopt, first.refused, false};
        // The helper deletes for good; it never moves to a Trash.
        outcome.departed.addGone(app.appBytes);
        co_return outcome;
    }
    // The helper's own explanation replaces the first one when it gives any; otherwise the earlier
    // problem text stands.
    std::optional<std::string> problem = first.problem;
    if (!answer->empty() && answer->front().problem) problem = answer->front().problem;
    co_return AppDisposalOutcome{false, 0, 0, 0, problem, first.refused, true};
}

// MARK: - The workers of a batch

QCoro::Task<AppDisposalOutcome> AppsService::disposeOfApp(InstalledApp app, std::vector<std::string> related,
                                                          bool permanent) {
    QPointer self(this);
    // The worker gets copies of the app, the paths and the tools, so it can finish its work even
    // if the service goes away. In that case the outcome is still returned, but without an audit
    // record or a change to the Trash prompt.
    auto disposing = runOffMain(QualityOfService::userInitiated, [app, related, permanent, tools = *parts_.removal] {
        return AppRemoval::disposeAppFiles(app, related, permanent, tools);
    });
    AppDisposalOutcome outcome = co_await disposing;
    if (!self) co_return outcome;
    (void)permanent;
    const double gigabytes = static_cast<double>(outcome.freedBytes) / kBytesPerGB;
    const bool trashed = outcome.departed.trashedItems > 0;
    // Recorded whatever the outcome, so failed attempts are in the audit log too, with the details
    // from auditDetail.
    if (parts_.audit) parts_.audit->record("uninstall", app.name, gigabytes, trashed, outcome.auditDetail());
    // The Trash prompt grows only by what is in the Trash.
    if (outcome.departed.trashedBytes >= 1 && parts_.growTrashPrompt)
        parts_.growTrashPrompt(static_cast<double>(outcome.departed.trashedBytes) / kBytesPerGB);
    co_return outcome;
}

QCoro::Task<AppDisposalOutcome> AppsService::disposeOfLeftovers(InstalledApp app, std::vector<std::string> paths,
                                                                bool permanent) {
    QPointer self(this);
    // Unlike disposeOfApp, this hands over paths only and no app, because a departed app has no
    // bundle left to deal with. The audit entry is kept apart under "leftovers".
    auto disposing = runOffMain(QualityOfService::userInitiated, [paths, permanent, tools = *parts_.removal] {
        return AppRemoval::disposeLeftoverFiles(paths, permanent, tools);
    });
    AppDisposalOutcome outcome = co_await disposing;
    if (!self) co_return outcome;
    (void)permanent;
    const double gigabytes = static_cast<double>(outcome.freedBytes) / kBytesPerGB;
    if (parts_.audit) parts_.audit->record("leftovers", app.name, gigabytes, outcome.departed.trashedItems > 0, outcome.auditDetail());
    if (outcome.departed.trashedBytes >= 1 && parts_.growTrashPrompt)
        parts_.growTrashPrompt(static_cast<double>(outcome.departed.trashedBytes) / kBytesPerGB);
    co_return outcome;
}

// MARK: - Batch uninstall

std::map<std::string, std::int64_t> AppsService::plannedBytesByApp(
    const std::map<std::string, std::vector<std::string>>& itemsByApp, const std::vector<InstalledApp>& apps) const {
    // Estimates what each app should free. With an app of 100 bytes, a footprint of /x at 30 and
    // /y at 20, and only /x chosen, the plan is 130. A chosen path that the footprint does not
    // list adds nothing.
    std::map<std::string, std::int64_t> planned;
    for (const auto& app : apps) {
        std::int64_t bytes = app.appBytes;
        auto chosen = itemsByApp.find(app.id);
        auto footprint = parts_.apps->footprints().find(app.id);
        if (chosen != itemsByApp.end() && footprint != parts_.apps->footprints().end()) {
            for (const auto& item : footprint->second.paths) {
                if (std::find(chosen->second.begin(), chosen->second.end(), item.path) != chosen->second.end()) {
                    bytes += item.sizeBytes;
                }
            }
        }
        planned[app.id] = bytes;
    }
    return planned;
}

// Starts a batch unless one is already running or no app is left after dropping Vantry itself. In
// those cases the completion is still called, so a caller waiting for it is not left hanging. The
// run, the busy marks and the batch notice are all in place before the first app is touched.
void AppsService::uninstallBatch(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                                 bool permanent, std::set<std::string> departedIDs, std::function<void()> completion) {
    std::erase_if(apps, [this](const InstalledApp& app) { return isOwnApp(app); });
    if (apps.empty() || parts_.apps->uninstallRun().isRunning) {
        if (completion) completion();
        return;
    }
    const auto planned = plannedBytesByApp(itemsByApp, apps);
    std::int64_t plannedBytes = 0;
    for (const auto& [id, bytes] : planned) plannedBytes += bytes;
    // Drive space is read before anything is removed, to give the run its starting point;
    // finishBatch reads it again at the end.
    const auto [total, free] = parts_.driveSpace();
    parts_.apps->changeUninstallRun([&](UninstallRun& run) {
        run.begin(apps, plannedBytes, total, free, permanent ? DisposalPreference::permanent : DisposalPreference::trash);
        run.plannedByApp = planned;
    });
    for (const auto& app : apps) parts_.apps->setBusy(app.id, kRemoving);
    if (parts_.beginDestructiveBatch) parts_.beginDestructiveBatch();
    runBatch(QPointer(this), std::move(apps), std::move(itemsByApp), permanent, std::move(departedIDs),
             std::move(completion));
}

// Takes the apps strictly one after another, each step awaited before the next begins. A stop
// request is looked at only between apps, so the app in hand is completed, and the batch still
// goes through finishBatch.
QCoro::Task<> AppsService::runBatch(QPointer<AppsService> self, std::vector<InstalledApp> apps,
                                    std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                    std::set<std::string> departedIDs, std::function<void()> completion) {
    for (const auto& app : apps) {
        if (!self || self->parts_.apps->uninstallRun().stopRequested) break;
        auto step = uninstallStep(self, app, itemsByApp, permanent, departedIDs);
        co_await step;
    }
    auto finishing = finishBatch(self, std::move(apps), std::move(departedIDs), std::move(completion));
    co_await finishing;
}

// Closes a batch or a retry. The Dock tiles go first, because their result is written into the run
// before it is finished and announced. Busy marks are cleared for all the apps passed in,
// including those a stop request left untouched.
QCoro::Task<> AppsService::finishBatch(QPointer<AppsService> self, std::vector<InstalledApp> apps,
                                       std::set<std::string> departedIDs, std::function<void()> completion) {
    if (!self) co_return;
    auto docking = removeDockTiles(self, apps);
    co_await docking;
    if (!self) co_return;
    const auto [total, free] = self->parts_.driveSpace();
    self->parts_.apps->changeUninstallRun([&](UninstallRun& run) { run.finish(free); });
    if (self->parts_.refreshDiskSpace) self->parts_.refreshDiskSpace();
    for (const auto& app : apps) self->parts_.apps->clearBusy(app.id);
    if (self->parts_.endDestructiveBatch) self->parts_.endDestructiveBatch();
    // A single app that is not a leftover makes the whole batch speak of apps and not of files.
    const bool leftoversOnly = std::all_of(apps.begin(), apps.end(), [&](const InstalledApp& app) {
        return departedIDs.contains(app.id);
    });
    self->announceUninstallOutcome(leftoversOnly);
    if (completion) completion();
}

// Carries one app through the run: split the paths, dispose of the ordinary ones, retry a blocked
// bundle, count the result, then send the root-owned files to the helper. State is written into
// the run between the waits so the list can follow along. Only a removed app has its footprint
// dropped.
QCoro::Task<> AppsService::uninstallStep(QPointer<AppsService> self, InstalledApp app,
                                         std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                         std::set<std::string> departedIDs) {
    if (!self) co_return;
    // A plain pointer into the service's parts, so each use after a wait must come after self has
    // been tested.
    AppsState* state = self->parts_.apps;
    const std::vector<std::string> chosen = chosenLeftoverPaths(app, itemsByApp);
    const bool departed = departedIDs.contains(app.id);
    state->changeUninstallRun([&](UninstallRun& run) {
        run.stages[app.id] = UninstallStage::working(AppRemoval::workingText(app, static_cast<int>(chosen.size()), departed));
    });

    // What needs root goes to the helper only; the rest through the funnel.
    std::vector<std::string> privileged;
    if (auto footprint = state->footprints().find(app.id); footprint != state->footprints().end()) {
        for (const auto& item : footprint->second.paths) {
            if (item.requiresPrivilege && std::find(chosen.begin(), chosen.end(), item.path) != chosen.end()) {
                privileged.push_back(item.path);
            }
        }
    }
    std::vector<std::string> ordinary;
    for (const auto& path : chosen) {
        if (std::find(privileged.begin(), privileged.end(), path) == privileged.end()) ordinary.push_back(path);
    }

    AppDisposalOutcome outcome;
    if (departed) {
        auto disposing = self->disposeOfLeftovers(app, ordinary, permanent);
        outcome = co_await disposing;
    } else {
        auto disposing = self->disposeOfApp(app, ordinary, permanent);
        outcome = co_await disposing;
    }
    if (!self) co_return;
    // A permission refusal gets one try through the helper. There is no App
    // Management permission here, so the run's mark of it stays false and
    // nothing is recorded against it.
    if (outcome.needsAppManagement) {
        auto retrying = self->retryBlockedBundle(outcome, app, permanent);
        outcome = co_await retrying;
        if (!self) co_return;
    }
    // Freed bytes and file counts are added even if the app itself stayed, since those files are
    // gone. What departed is summed only on success: leftovers add to the totals directly, while
    // an installed app goes through recordApp.
    state->changeUninstallRun([&](UninstallRun& run) {
        run.freedBytes += outcome.freedBytes;
        run.goneFiles += outcome.removedFiles;
        run.refusedFiles += static_cast<int>(outcome.refused.size());
        if (!outcome.removedBundle) return;
        if (departed) {
            run.departed += outcome.departed;
        } else {
            run.recordApp(outcome.departed, outcome.leftThroughOwner, outcome.bundleInTrash);
        }
    });

    // Root-owned pieces of an app whose bundle stayed are left with it.
    if (outcome.removedBundle && !privileged.empty()) {
        auto asking = self->removePrivilegedPaths(privileged, PrivilegedRemoval::Target::supportFile, permanent,
                                                  self->footprintSizes(privileged));
        PrivilegedRemovalReport report = co_await asking;
        if (!self) co_return;
        state->changeUninstallRun([&](UninstallRun& run) {
            run.freedBytes += report.freedBytes;
            run.goneFiles += static_cast<int>(report.removed.size());
            // The helper deletes for good; it never moves to a Trash.
            run.departed.addGone(report.freedBytes, static_cast<int>(report.removed.size()));
            // Marks the helper as used only when it freed something; an empty or wholly held-back
            // report leaves the mark alone.
            if (report.freedBytes > 0) run.usedTheHelper = true;
        });
    }
    // The final stage is written after the helper has dealt with the root-owned files, so an app
    // does not show as done while work on it goes on. It rests on removedBundle alone: support
    // files the helper held back do not turn it into a failure.
    state->changeUninstallRun([&](UninstallRun& run) {
        run.stages[app.id] =
            outcome.removedBundle
                ? UninstallStage::done(AppRemoval::doneText(app, outcome, departed))
                : UninstallStage::failed(outcome.problem.value_or("Couldn't be removed"));
    });
    // A failed app keeps its footprint, which a retry needs to tell again which paths require
    // root.
    if (!outcome.removedBundle) co_return;
    state->removeFootprint(app.id);
    // For a departed app the old footprint is dropped first and a new survey then finds what is
    // still there. An installed app is forgotten altogether, its departure included, so that it is
    // not announced later as having left by itself.
    if (departed) {
        self->surveyFootprint(app);
    } else {
        self->forgetDepartures({app.bundlePath});
        self->forget({app.id});
    }
}

// Removes the tiles of the finished apps in one call. Apps that failed or were still waiting keep
// theirs. The store is captured by itself, so the worker does not depend on the service.
QCoro::Task<> AppsService::removeDockTiles(QPointer<AppsService> self, std::vector<InstalledApp> apps) {
    if (!self) co_return;
    const UninstallRun& run = self->parts_.apps->uninstallRun();
    // Only the apps that are really gone leave the dock.
    std::vector<InstalledApp> done;
    for (const auto& app : apps) {
        auto stage = run.stages.find(app.id);
        if (stage != run.stages.end() && stage->second.kind == UninstallStage::Kind::done) done.push_back(app);
    }
    const auto targets = pinnedDockTargets(done, self->parts_.apps->pinnedDockTiles());
    if (targets.empty()) co_return;
    auto removing = runOffMain(QualityOfService::userInitiated,
                               [store = self->parts_.dockTiles, targets] { return store->removeTiles(targets); });
    DockTileRemoval removal = co_await removing;
    if (!self) co_return;
    self->parts_.apps->changeUninstallRun([&](UninstallRun& changed) { changed.dock = removal; });
    // The pinned tiles are read again only if some were written and the Dock restarted; in other
    // cases the known list is kept.
    if (removal.written >= 1 && removal.restarted) self->refreshPinnedDockTiles();
}

// Chooses one toast from the run's counts. With five apps in the run, all finished and two of them
// failed, it says "Removed 3 of 5", the size sentence, and that two still need attention. Apps a
// stop request left waiting count only in the total.
void AppsService::announceUninstallOutcome(bool leftoversOnly) {
    const UninstallRun& run = parts_.apps->uninstallRun();
    if (run.order.empty()) return;
    // What went is said as it was read back.
    const std::string size = DepartureWording::sentence(run.departed);
    const int failed = run.failedCount();
    const int removed = run.finishedCount() - failed;
    const int total = static_cast<int>(run.order.size());
    if (leftoversOnly) {
        if (failed == 0) return toast(size, ToastStyle::success, "trash");
        return toast("Some files couldn't be moved — see the list for why.", ToastStyle::error, "trash");
    }
    if (failed == 0) {
        return toast(formatCountMessage("{count, plural, one {Removed # app} other {Removed # apps}}", removed) + " · " +
                         size,
                     ToastStyle::success, "trash");
    }
    if (removed == 0) return toast("Nothing was removed — see the list for why.", ToastStyle::error);
    toast("Removed " + std::to_string(removed) + " of " + std::to_string(total) + " · " + size + ". " +
              formatCountMessage("{count, plural, one {# still needs attention.} other {# still need attention.}}", failed),
          ToastStyle::error);
}

// Runs one app again inside the existing run. From the list, only the first app other than Vantry
// is taken, and it must already belong to the run. Nothing happens while a run is active, as two
// steps would then change the same record.
void AppsService::retryUninstall(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                                 bool permanent, std::set<std::string> departedIDs) {
    auto first = std::find_if(apps.begin(), apps.end(), [this](const InstalledApp& app) { return !isOwnApp(app); });
    if (first == apps.end()) return;
    const InstalledApp app = *first;
    const UninstallRun& run = parts_.apps->uninstallRun();
    if (run.isRunning || std::find(run.order.begin(), run.order.end(), app.id) == run.order.end()) return;
    // The run is reopened, not begun anew, so the sums from the earlier apps stay and the retry
    // adds to them. The old free-space reading is dropped because finishBatch takes a new one.
    parts_.apps->changeUninstallRun([&](UninstallRun& changed) {
        changed.stages[app.id] = UninstallStage::waiting();
        changed.measuredFreeBytes.reset();
        changed.isRunning = true;
        changed.stopRequested = false;
    });
    parts_.apps->setBusy(app.id, kRemoving);
    if (parts_.beginDestructiveBatch) parts_.beginDestructiveBatch();
    runRetry(QPointer(this), app, std::move(itemsByApp), permanent, std::move(departedIDs));
}

// Shares the step and the closing with a batch, so a retry is counted and announced in the same
// way. Only this app goes to finishBatch, which limits the Dock and busy clean-up to it; there is
// no completion to call.
QCoro::Task<> AppsService::runRetry(QPointer<AppsService> self, InstalledApp app,
                                    std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                    std::set<std::string> departedIDs) {
    auto step = uninstallStep(self, app, itemsByApp, permanent, departedIDs);
    co_await step;
    std::vector<InstalledApp> one{app};
    auto finishing = finishBatch(self, std::move(one), std::move(departedIDs), {});
    co_await finishing;
}

// Only raises a flag, which runBatch reads before it starts the next app. Nothing already under
// way is interrupted.
void AppsService::requestUninstallStop() {
    if (!parts_.apps->uninstallRun().isRunning) return;
    parts_.apps->changeUninstallRun([](UninstallRun& run) { run.stopRequested = true; });
}

// Refused during a run, because its steps look up and change the same record and would go on
// writing into an emptied one.
void AppsService::dismissUninstallRun() {
    if (parts_.apps->uninstallRun().isRunning) return;
    parts_.apps->setUninstallRun(UninstallRun{});
}

void AppsService::refreshPinnedDockTiles() {
    // The lambda captures nothing and gets the service and the store as parameters, which are
    // copied into the coroutine's frame. Captures would live in the lambda object, which is
    // destroyed when this method returns while the coroutine is still waiting.
    auto task = [](QPointer<AppsService> self, std::shared_ptr<DockTileStoring> store) -> QCoro::Task<> {
        auto reading = runOffMain(QualityOfService::utility, [store] { return store->pinnedTiles(); });
        std::vector<DockTileRef> tiles = co_await reading;
        if (self) self->parts_.apps->setPinnedDockTiles(std::move(tiles));
    };
    task(QPointer(this), parts_.dockTiles);
}

}  // namespace vantry
