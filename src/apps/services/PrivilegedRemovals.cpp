// Removals through the privileged helper, and the retry of a bundle the
// ordinary way could not move.
#include "apps/services/PrivilegedRemovals.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"

#include <algorithm>

namespace vantry {

using AppsServiceLogs::uninstallLog;

namespace {

using HoldBack = PrivilegedRemovalReport::HoldBack;

std::vector<std::string> distinctNonEmpty(const std::vector<std::string>& paths) {
    std::vector<std::string> distinct;
    for (const auto& path : paths) {
        if (!path.empty() && std::find(distinct.begin(), distinct.end(), path) == distinct.end()) distinct.push_back(path);
    }
    return distinct;
}

}  // namespace

PrivilegedRemovals::PrivilegedRemovals(AppsServiceParts& parts) : parts_(parts) {}

QCoro::Task<PrivilegedRemovalReport> PrivilegedRemovals::removePaths(std::vector<std::string> paths,
                                                                        PrivilegedRemoval::Target target, bool permanent,
                                                                        std::map<std::string, std::int64_t> sizes) {
    const std::vector<std::string> distinct = distinctNonEmpty(paths);
    if (distinct.empty()) co_return PrivilegedRemovalReport::empty();
    if (!parts_.power || !parts_.power->helperReachable()) {
        uninstallLog().notice("helper not approved; {} path(s) left in place", distinct.size());
        PrivilegedRemovalReport report;
        for (const auto& path : distinct) report.heldBack[path] = HoldBack::helperOff;
        co_return report;
    }
    const auto verdict = parts_.helperScreen(distinct, target);
    if (verdict.allowed.empty()) {
        uninstallLog().notice("no {} target accepts any of {} path(s); the helper was not asked", rawValue(target),
                              distinct.size());
        PrivilegedRemovalReport report;
        for (const auto& path : distinct) report.heldBack[path] = HoldBack::outOfReach;
        co_return report;
    }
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
    std::set<std::string> removed;
    for (const auto& result : *answer) {
        if (result.removed) removed.insert(result.path);
    }
    PrivilegedRemovalReport report(distinct, verdict.refused, true, removed, sizes);
    uninstallLog().notice("helper removed {} of {} path(s), held {} back", report.removed.size(), distinct.size(),
                          report.heldBack.size());
    co_return report;
}

std::map<std::string, std::int64_t> PrivilegedRemovals::footprintSizes(const std::vector<std::string>& paths) const {
    std::map<std::string, std::int64_t> sizes;
    for (const auto& [id, footprint] : parts_.apps->footprints()) {
        for (const auto& item : footprint.paths) {
            if (std::find(paths.begin(), paths.end(), item.path) != paths.end()) sizes[item.path] = item.sizeBytes;
        }
    }
    return sizes;
}

QCoro::Task<AppDisposalOutcome> PrivilegedRemovals::retryBlockedBundle(AppDisposalOutcome first, InstalledApp app,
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
    const bool removed = std::any_of(answer->begin(), answer->end(), [&](const PrivilegedRemovalResult& result) {
        return result.path == app.bundlePath && result.removed;
    });
    if (removed) {
        uninstallLog().notice("removed {} through the privileged helper", app.name);
        AppDisposalOutcome outcome{true, 0, app.appBytes, app.appBytes, std::nullopt, first.refused, false};
        // The helper deletes for good; it never moves to a Trash.
        outcome.departed.addGone(app.appBytes);
        co_return outcome;
    }
    std::optional<std::string> problem = first.problem;
    if (!answer->empty() && answer->front().problem) problem = answer->front().problem;
    co_return AppDisposalOutcome{false, 0, 0, 0, problem, first.refused, true};
}

}  // namespace vantry
