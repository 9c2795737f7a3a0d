// Removing an app's files from its profile: the ordinary ones through the
// funnel, those that need privilege through the helper, then the record.
#include "apps/services/ProfileRemoval.h"
#include "apps/services/PrivilegedRemovals.h"
#include "base/services/OwnedWork.h"
#include "platform/qt/StepWaits.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "base/PathText.h"
#include "base/services/BackgroundLane.h"

#include "base/CountWording.h"


#include <algorithm>

namespace vantry {

using AppsServiceLogs::kRemoving;

namespace {

using HoldBack = PrivilegedRemovalReport::HoldBack;

// Merges a report into the running one: what was held back first keeps its
// reason, and a path removed later is no longer held back.
void merge(PrivilegedRemovalReport& running, const PrivilegedRemovalReport& added) {
    running.removed.insert(added.removed.begin(), added.removed.end());
    for (const auto& [path, reason] : added.heldBack) running.heldBack.try_emplace(path, reason);
    std::erase_if(running.heldBack, [&](const auto& entry) { return running.removed.contains(entry.first); });
    running.freedBytes += added.freedBytes;
}

std::string refusalsDetail(const std::vector<DeletionGuard::Refusal>& refusals) {
    if (refusals.empty()) return {};
    std::string list;
    for (const auto& refusal : refusals) {
        list += (list.empty() ? "" : ", ") + refusal.path + " (" + refusal.kind.id() + ")";
    }
    return formatCountMessage("{count, plural, one {# item refused by the safety guard: } other {# items refused by "
                              "the safety guard: }}",
                              static_cast<std::int64_t>(refusals.size())) +
           list;
}

std::string helperBlockMessage(const std::string& name, const std::map<std::string, HoldBack>& heldBack) {
    auto any = [&](HoldBack reason) {
        return std::any_of(heldBack.begin(), heldBack.end(), [&](const auto& entry) { return entry.second == reason; });
    };
    if (any(HoldBack::helperOff)) return name + " couldn't be removed. Turn on Vantry's helper in Settings. Nothing was deleted.";
    if (any(HoldBack::noAnswer)) return name + " couldn't be removed. Vantry's helper didn't answer. Nothing was deleted.";
    return name + " is protected by the system — even Vantry's helper couldn't remove it. Nothing was deleted.";
}

}  // namespace

ProfileRemoval::ProfileRemoval(RemovalReach reach)
    : parts_(reach.parts),
      offMain_(reach.offMain),
      stepWaits_(reach.stepWaits),
      privileged_(reach.privileged),
      reach_(std::move(reach)) {}

void ProfileRemoval::removeItems(const std::vector<std::string>& paths, const InstalledApp& app) {
    if (!app.isNotSelf()) return;
    std::vector<std::string> kept;
    for (const auto& path : paths) {
        if (!path.empty()) kept.push_back(path);
    }
    if (kept.empty()) return;
    std::vector<std::string> privileged;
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
    parts_.apps->setBusy(app.id, kRemoving);
    runRemoval(QPointer(this), app, std::move(ordinary), std::move(privileged), includesBundle);
}

QCoro::Task<> ProfileRemoval::runRemoval(QPointer<ProfileRemoval> self, InstalledApp app, std::vector<std::string> ordinary,
                                      std::vector<std::string> privileged, bool includesBundle) {
    if (!self) co_return;
    std::set<std::string> removed;
    std::int64_t freed = 0;
    DepartureSums departed;
    bool leftThroughOwner = false;
    bool settingsKept = false;
    std::vector<DeletionGuard::Refusal> refusals;
    PrivilegedRemovalReport report;
    AppRemovalTools tools = AppRemoval::seeingTheLook(*self->parts_.removal, self->parts_.apps->footprints(), app.id);
    tools.stepStarted = self->stepWaits_.hookFor(app.id);
    auto end = [&](const std::string& text, ToastStyle style) {
        self->stepWaits_.end(app.id);
        self->parts_.apps->clearBusy(app.id);
        toastThrough(self->parts_, text, style);
    };

    if (includesBundle) {
        auto attempting = self->offMain_.run(QualityOfService::userInitiated, [app, tools] { return AppRemoval::attemptBundle(app, tools); });
        AppRemoval::BundleAttempt attempt = co_await attempting;
        if (!self) co_return;
        refusals.insert(refusals.end(), attempt.refused.begin(), attempt.refused.end());
        using Kind = AppRemoval::BundleAttempt::Kind;
        switch (attempt.kind) {
            case Kind::gone:
                removed = {app.bundlePath};
                freed = attempt.bytes;
                departed += attempt.departed;
                leftThroughOwner = attempt.leftThroughOwner;
                settingsKept = attempt.settingsKept;
                break;
            case Kind::blocked:
                end(app.name + " couldn't be removed. " + attempt.reason + " Nothing was deleted.", ToastStyle::error);
                co_return;
            // Part of it went: said as that, never as nothing deleted.
            case Kind::partlyRemoved: end(attempt.reason, ToastStyle::error); co_return;
            case Kind::stillOpen:
                end(app.name + " is still running and didn't quit — it may have unsaved changes. Quit it, then Remove "
                               "again. Nothing was deleted.",
                    ToastStyle::error);
                co_return;
            case Kind::stopped:
                // Dismissing the prompt was the user's own answer; the rest are failures.
                end(app.name + " stays. " + outcomeSentence(attempt.said, OwnerRemoval::kRemoveAct),
                    attempt.said.kind == OutcomeKind::refused && attempt.said.refusal == Refusal::dismissed
                        ? ToastStyle::info
                        : ToastStyle::error);
                co_return;
            case Kind::denied: {
                auto asking = self->privileged_.removePaths({app.bundlePath}, PrivilegedRemoval::Target::appBundle, false,
                                                          {{app.bundlePath, app.appBytes}});
                PrivilegedRemovalReport bundleReport = co_await asking;
                if (!self) co_return;
                if (!bundleReport.removed.contains(app.bundlePath)) {
                    end(helperBlockMessage(app.name, bundleReport.heldBack), ToastStyle::error);
                    co_return;
                }
                removed = {app.bundlePath};
                freed = bundleReport.freedBytes;
                // The helper deletes for good; it never moves to a Trash.
                departed.addGone(bundleReport.freedBytes);
                break;
            }
        }
    }

    std::vector<std::string> files;
    for (const auto& path : ordinary) {
        if (path != app.bundlePath) files.push_back(path);
    }
    if (!files.empty()) {
        auto passing = self->offMain_.run(QualityOfService::userInitiated, [files, tools] { return AppRemoval::runFilePass(files, tools); });
        AppRemoval::FilePass pass = co_await passing;
        if (!self) co_return;
        refusals.insert(refusals.end(), pass.refused.begin(), pass.refused.end());
        removed.insert(pass.removed.begin(), pass.removed.end());
        freed += pass.freedBytes;
        departed += pass.departed;
        if (!pass.denied.empty()) {
            auto asking = self->privileged_.removePaths(pass.denied, PrivilegedRemoval::Target::supportFile, false,
                                                      self->privileged_.footprintSizes(pass.denied));
            PrivilegedRemovalReport deniedReport = co_await asking;
            if (!self) co_return;
            merge(report, deniedReport);
            removed.insert(deniedReport.removed.begin(), deniedReport.removed.end());
            freed += deniedReport.freedBytes;
            departed.addGone(deniedReport.freedBytes, static_cast<int>(deniedReport.removed.size()));
        }
        if (!pass.stuck.empty()) {
            PrivilegedRemovalReport stuck;
            for (const auto& path : pass.stuck) stuck.heldBack.try_emplace(path, HoldBack::stuck);
            merge(report, stuck);
        }
    }
    if (!privileged.empty()) {
        auto asking = self->privileged_.removePaths(privileged, PrivilegedRemoval::Target::supportFile, false,
                                                  self->privileged_.footprintSizes(privileged));
        PrivilegedRemovalReport privilegedReport = co_await asking;
        if (!self) co_return;
        merge(report, privilegedReport);
        removed.insert(privilegedReport.removed.begin(), privilegedReport.removed.end());
        freed += privilegedReport.freedBytes;
        departed.addGone(privilegedReport.freedBytes, static_cast<int>(privilegedReport.removed.size()));
    }
    self->stepWaits_.end(app.id);
    self->parts_.apps->clearBusy(app.id);
    self->finishRemoval(app, removed, {freed, departed, leftThroughOwner, settingsKept}, refusals, report);
}

void ProfileRemoval::finishRemoval(const InstalledApp& app, const std::set<std::string>& removed,
                                const RemovalSums& sums, const std::vector<DeletionGuard::Refusal>& refusals,
                                const PrivilegedRemovalReport& report) {
    const std::int64_t freedBytes = sums.freedBytes;
    const bool bundleGone = removed.contains(app.bundlePath);
    const bool packaged = bundleGone && sums.leftThroughOwner;
    // Published before the app leaves the list, so its page's receipt has it.
    if (!removed.empty()) parts_.apps->setLastRemoval(AppsState::RemovalOutcome{app.id, sums.departed, packaged});
    pruneFootprint(app.id, removed);
    if (bundleGone) {
        reach_.forget({app.id});
        // Uninstalled here, so never announced as departed.
        reach_.forgetDepartures({app.bundlePath});
    }
    const double gigabytes = static_cast<double>(freedBytes) / kBytesPerGB;
    const double trashedGigabytes = static_cast<double>(sums.departed.trashedBytes) / kBytesPerGB;
    if (!removed.empty()) {
        if (parts_.audit)
            parts_.audit->record("uninstall", app.name, gigabytes, sums.departed.trashedItems > 0, refusalsDetail(refusals));
        // The Trash prompt grows only by what is in the Trash.
        if (parts_.growTrashPrompt && sums.departed.trashedBytes >= 1) parts_.growTrashPrompt(trashedGigabytes);
    }
    if (auto message = report.summary()) return toastThrough(parts_, *message, removed.empty() ? ToastStyle::error : ToastStyle::info);
    if (!removed.empty()) {
        const std::string said = DepartureWording::sentence(sums.departed);
        std::string text = packaged ? "Uninstalled " + app.name + " · " + said : said;
        if (packaged && sums.settingsKept) text += std::string(" · ") + OwnerRemoval::kSettingsKept;
        return toastThrough(parts_, text, ToastStyle::success, "trash");
    }
    if (!refusals.empty()) {
        if (refusals.size() == 1) {
            return toastThrough(parts_, "Kept " + lastPathComponent(refusals[0].path) + ". " + refusals[0].reason() + ".",
                         ToastStyle::info);
        }
        toastThrough(parts_, formatCountMessage("{count, plural, one {Kept # item Vantry wouldn't remove. } other {Kept # items "
                                 "Vantry wouldn't remove. }}",
                                 static_cast<std::int64_t>(refusals.size())) +
                  refusals[0].reason() + ", and others.",
              ToastStyle::info);
    }
}

void ProfileRemoval::pruneFootprint(const std::string& appID, const std::set<std::string>& removed) {
    if (removed.empty()) return;
    auto found = parts_.apps->footprints().find(appID);
    if (found == parts_.apps->footprints().end()) return;
    AppFootprint footprint = found->second;
    std::erase_if(footprint.paths, [&](const AttributedPath& path) { return removed.contains(path.path); });
    parts_.apps->setFootprint(appID, std::move(footprint));
}

}  // namespace vantry
