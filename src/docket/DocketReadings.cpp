#include "docket/DocketReadings.h"

#include "clean/SmartPlungeGroup.h"
#include "overview/OverviewQueries.h"

namespace vantry::DocketReadings {

std::vector<DocketTask> buildTasks(const DocketInputs& in, Date now, UpdatesTaskMemo* updates) {
    std::vector<DocketTask> tasks;
    auto add = [&tasks](std::optional<DocketTask> task) {
        if (task) tasks.push_back(std::move(*task));
    };
    add(almostOutOfSpaceTask(in.diskFreeGB, in.diskTotalGB));
    add(microphoneMutedTask(in.micMuted));
    for (auto& task : runningSlowTasks(in.findings, in.footprintGB, in.swapUsedGB)) tasks.push_back(std::move(task));
    add(backupTask(in.backup, now, in.canOpenBackupSettings));
    if (updates) add(updates->task(in.pendingUpdates, in.updatesReadAt, in.updaterName));
    else add(updatesTask(in.pendingUpdates, in.updatesReadAt, in.updaterName));
    add(temporaryFilesTask(in.temporaryBytes, in.diskFreeGB));
    add(leftoversTask(in.departed, in.footprints, in.footprintScanning, in.helperReachable, in.removalPermanent,
                      in.readsOtherAppData));
    add(loginItemsTask(in.startupItems, in.startupScanned, in.startupReadable, lastUsedByBundlePath(in.installed), now));
    add(unusedAppsTask(appsUnusedFor(in.installed, now, kUnusedSeconds), in.removalPermanent));
    return tasks;
}

Docket assemble(const std::vector<DocketTask>& tasks, const DocketInputs& inputs, const DocketMarks& marks) {
    std::vector<DocketTask> active;
    Docket docket;
    for (const auto& task : tasks) {
        if (marks.muted.contains(task.muteKey)) {
            ++docket.silenced;
            continue;
        }
        if (marks.skipped.contains(task.id)) {
            ++docket.putAside;
            continue;
        }
        if (isUrgent(task.kind) && !marks.settled.contains(task.id)) continue;
        active.push_back(task);
    }
    docket.tasks = orderedTasks(active, marks.frozen);
    docket.withheld = withheld(inputs);
    docket.looked = looked(inputs);
    docket.complete = complete(inputs);
    return docket;
}

std::set<std::string> urgentIDs(const std::vector<DocketTask>& tasks) {
    std::set<std::string> ids;
    for (const auto& task : tasks)
        if (isUrgent(task.kind)) ids.insert(task.id);
    return ids;
}

std::vector<DocketWithheld> withheld(const DocketInputs& inputs) {
    if (inputs.startupScanned && !inputs.startupReadable)
        return {{"loginItems", "person.crop.circle", "Vantry cannot read what opens at login"}};
    return {};
}

DiskReading diskReading(double freeGB, double totalGB, std::optional<std::int64_t> temporaryBytes) {
    return {almostOutOfSpaceTask(freeGB, totalGB), temporaryFilesTask(temporaryBytes, freeGB), totalGB > 0};
}

bool looked(const DocketInputs& inputs) {
    return inputs.hasOverviewReadings || inputs.hasCleanScan || inputs.diskTotalGB > 0;
}

bool complete(const DocketInputs& inputs) {
    return inputs.updatesAnswered && inputs.processesAnswered && inputs.diskTotalGB > 0;
}

std::map<std::int32_t, double> footprintMap(const std::optional<ProcessSnapshot>& snapshot) {
    std::map<std::int32_t, double> map;
    if (!snapshot) return map;
    for (const auto& process : snapshot->processes()) map.try_emplace(process.pid, process.footprintGB);
    return map;
}

std::map<std::string, Date> lastUsedByBundlePath(const std::vector<InstalledApp>& apps) {
    std::map<std::string, Date> dates;
    for (const auto& app : apps)
        if (app.lastUsed) dates.try_emplace(app.bundlePath, *app.lastUsed);
    return dates;
}

std::optional<std::int64_t> temporaryBytes(const std::optional<CleanScanSnapshot>& snapshot,
                                           const SmartPlungeLedger& ledger) {
    if (!snapshot) return std::nullopt;
    constexpr auto every = allCases<SmartPlungeGroup>();
    const std::set<SmartPlungeGroup> all(every.begin(), every.end());
    const std::set<SmartPlungeGroup>& groups = ledger.groups ? *ledger.groups : all;
    std::int64_t sum = 0;
    for (const auto& finding : snapshot->findings) {
        auto group = smartPlungeGroup(finding.target);
        if (group && groups.contains(*group)) sum += finding.bytes;
    }
    return sum;
}

}  // namespace vantry::DocketReadings
