#include "docket/DocketTask.h"

#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace vantry {

int rank(DocketTaskKind kind) {
    switch (kind) {
        case DocketTaskKind::almostOutOfSpace: return 0;
        case DocketTaskKind::runningSlow: return 1;
        case DocketTaskKind::microphoneMuted: return 2;
        case DocketTaskKind::backup: return 10;
        case DocketTaskKind::updates: return 11;
        case DocketTaskKind::temporaryFiles: return 12;
        case DocketTaskKind::leftovers: return 13;
        case DocketTaskKind::loginItems: return 14;
        case DocketTaskKind::unusedApps: return 15;
    }
    return 99;
}

bool isUrgent(DocketTaskKind kind) { return rank(kind) < 10; }

namespace {

DocketFigure figureOfBytes(std::int64_t bytes) {
    return DocketFigure{byteCountNumberFormatter().string(bytes), byteCountUnitFormatter().string(bytes)};
}

std::int64_t bytesOf(double gigabytes) {
    const double bytes = std::round(std::max(gigabytes, 0.0) * 1e9);
    if (!(bytes < 9.2e18)) return INT64_MAX;
    return static_cast<std::int64_t>(bytes);
}

}  // namespace

DocketFigure DocketFigure::gigabytes(double gigabytes) { return figureOfBytes(bytesOf(gigabytes)); }

DocketFigure DocketFigure::of(double value, ReadingUnit unit) {
    switch (unit) {
        case ReadingUnit::bytes: return gigabytes(value / 1e9);
        case ReadingUnit::percent: return DocketFigure{formatNumber(std::max(value, 0.0), 0), std::string("%")};
        case ReadingUnit::bytesPerSecond: {
            DocketFigure figure = gigabytes(value / 1e9);
            if (figure.unit) *figure.unit += "/s";
            return figure;
        }
        case ReadingUnit::count:
        case ReadingUnit::none: break;
    }
    return DocketFigure{formatNumber(value, 0), std::nullopt};
}

bool hasUrgentTask(const std::vector<DocketTask>& tasks) {
    return std::any_of(tasks.begin(), tasks.end(), [](const DocketTask& task) { return isUrgent(task.kind); });
}

std::optional<DocketTask> firstUrgentTask(const std::vector<DocketTask>& tasks) {
    for (const auto& task : tasks)
        if (isUrgent(task.kind)) return task;
    return std::nullopt;
}

namespace {

std::vector<const DocketTask*> byRank(const std::vector<DocketTask>& tasks, bool urgent) {
    std::vector<const DocketTask*> picked;
    for (const auto& task : tasks)
        if (isUrgent(task.kind) == urgent) picked.push_back(&task);
    std::stable_sort(picked.begin(), picked.end(),
                     [](const DocketTask* a, const DocketTask* b) { return rank(a->kind) < rank(b->kind); });
    return picked;
}

}  // namespace

std::vector<std::string> rankedStandingIDs(const std::vector<DocketTask>& tasks) {
    std::vector<std::string> ids;
    for (const DocketTask* task : byRank(tasks, false)) ids.push_back(task->id);
    return ids;
}

std::vector<std::string> frozenOrder(const std::vector<std::string>& frozen, const std::vector<DocketTask>& tasks) {
    std::set<std::string> present;
    for (const auto& task : tasks)
        if (!isUrgent(task.kind)) present.insert(task.id);
    std::vector<std::string> kept;
    for (const auto& id : frozen)
        if (present.contains(id)) kept.push_back(id);
    for (const auto& id : rankedStandingIDs(tasks))
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
    return kept;
}

std::vector<DocketTask> orderedTasks(const std::vector<DocketTask>& tasks, const std::vector<std::string>& frozen) {
    std::map<std::string, const DocketTask*> byID;
    for (const auto& task : tasks) byID.try_emplace(task.id, &task);
    std::vector<DocketTask> ordered;
    std::set<std::string> placed;
    for (const DocketTask* task : byRank(tasks, true)) {
        if (byID.at(task->id) != task || !placed.insert(task->id).second) continue;  // an urgent id kept once
        ordered.push_back(*task);
    }
    std::set<std::string> remembered;
    for (const auto& id : frozen) {
        auto found = byID.find(id);
        if (found == byID.end() || isUrgent(found->second->kind) || !placed.insert(id).second) continue;
        ordered.push_back(*found->second);
        remembered.insert(id);
    }
    for (const auto& id : rankedStandingIDs(tasks)) {
        if (remembered.contains(id) || !placed.insert(id).second) continue;
        ordered.push_back(*byID.at(id));
    }
    return ordered;
}

}  // namespace vantry
