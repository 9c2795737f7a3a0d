/*
 * Keeps the record of one uninstall batch and works out from it the counts, the failure groups and
 * the drive bar. begin fills order, processed and stages from the same apps, recordApp adds up
 * each app that left, and finish closes the batch; the const methods only read. Stages are found
 * by app id, and where sequence matters the walk goes over order, since the map sorts by id.
 */
#include "apps/UninstallRun.h"

#include "base/PathText.h"
#include "base/TextCase.h"

#include <algorithm>

namespace vantry {

void UninstallRun::begin(const std::vector<InstalledApp>& apps, std::int64_t planned, std::int64_t total,
                         std::int64_t startedFree, DisposalPreference how) {
    order.clear();
    processed.clear();
    stages.clear();
    for (const auto& app : apps) {
        order.push_back(app.id);
        UninstallApp entry{app.id, app.name, app.appBytes, app.caskToken.has_value(), app.isRunning, false, false};
        entry.leavesThroughOwner = OwnerRemoval::leavesThroughOwner(app);
        processed.push_back(std::move(entry));
        // Ids must differ: two apps with one id would share a stage, and isComplete, which
        // compares ended stages with the length of order, would stay false.
        stages[app.id] = UninstallStage::waiting();
    }
    disposal = how;
    plannedBytes = planned;
    driveTotalBytes = total;
    startedFreeBytes = startedFree;
    freedBytes = 0;
    goneFiles = 0;
    refusedFiles = 0;
    // A reading left from the last batch would be preferred by drivePicture over its estimate for
    // this one.
    measuredFreeBytes.reset();
    dock = {};
    usedTheHelper = false;
    isRunning = true;
    stopRequested = false;
    blockedByAppManagement = false;
    departed = {};
    appsThroughOwner = 0;
    appsToTrash = 0;
    appsDeleted = 0;
}

void UninstallRun::recordApp(const DepartureSums& appDeparted, bool leftThroughOwner, bool bundleInTrash) {
    departed += appDeparted;
    // The owner comes first, whatever bundleInTrash says, so one call raises exactly one counter.
    if (leftThroughOwner) {
        ++appsThroughOwner;
    } else if (bundleInTrash) {
        ++appsToTrash;
    } else {
        ++appsDeleted;
    }
}

void UninstallRun::finish(std::optional<std::int64_t> measured) {
    isRunning = false;
    // Without a usable reading drivePicture estimates from the free space at the start.
    if (measured && *measured >= 1) measuredFreeBytes = measured;
    for (const auto& id : order) {
        auto& stage = stages[id];
        // Only waiting apps fail here; one still working keeps its stage, and isComplete stays
        // false until it ends.
        if (stage.kind == UninstallStage::Kind::waiting) stage = UninstallStage::failed(kStoppedBeforeThisOne);
    }
}

int UninstallRun::failedCount() const {
    return static_cast<int>(std::count_if(stages.begin(), stages.end(), [](const auto& entry) {
        return entry.second.kind == UninstallStage::Kind::failed;
    }));
}

int UninstallRun::finishedCount() const {
    return static_cast<int>(std::count_if(stages.begin(), stages.end(), [](const auto& entry) {
        return entry.second.kind == UninstallStage::Kind::failed || entry.second.kind == UninstallStage::Kind::done;
    }));
}

bool UninstallRun::isComplete() const {
    return !order.empty() && finishedCount() == static_cast<int>(order.size());
}

std::optional<std::string> UninstallRun::workingAppID() const {
    for (const auto& id : order) {
        auto found = stages.find(id);
        if (found != stages.end() && found->second.kind == UninstallStage::Kind::working) return id;
    }
    return std::nullopt;
}

namespace {

std::string nameInRun(const UninstallRun& run, const std::string& id) {
    auto record = std::find_if(run.processed.begin(), run.processed.end(),
                               [&](const UninstallApp& app) { return app.id == id; });
    return record == run.processed.end() ? id : record->name;
}

}  // namespace

std::vector<std::string> UninstallRun::failedNames() const {
    std::vector<std::string> names;
    for (const auto& id : order) {
        auto found = stages.find(id);
        if (found == stages.end() || found->second.kind != UninstallStage::Kind::failed) continue;
        names.push_back(nameInRun(*this, id));
    }
    return names;
}

std::vector<UninstallRun::FailureGroup> UninstallRun::failureGroups() const {
    std::vector<FailureGroup> groups;
    for (const auto& id : order) {
        auto found = stages.find(id);
        if (found == stages.end() || found->second.kind != UninstallStage::Kind::failed) continue;
        const std::optional<Outcome>& cause = found->second.outcome;
        const bool partly = found->second.partlyRemoved;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const FailureGroup& each) {
            if (each.partlyRemoved != partly) return false;
            // Two failures without a cause match each other, one with a cause never joins one
            // without, and sameCause is reached only when both are present.
            if (!each.cause || !cause) return !each.cause && !cause;
            return sameCause(*each.cause, *cause);
        });
        // Growing the vector invalidates the old iterator, so the one insert returns is used from
        // here.
        if (group == groups.end()) group = groups.insert(groups.end(), FailureGroup{cause, {}, partly});
        group->names.push_back(nameInRun(*this, id));
    }
    return groups;
}

UninstallRun::DrivePicture UninstallRun::drivePicture() const {
    // Files in the Trash still fill the disk, so freedBytes adds to the free space only when
    // deleting permanently.
    const std::int64_t freed = disposal == DisposalPreference::permanent ? freedBytes : 0;
    const std::int64_t current = measuredFreeBytes.value_or(startedFreeBytes + freed);
    const std::int64_t capacity = std::max<std::int64_t>(driveTotalBytes, 0);
    auto clamp = [&](std::int64_t value) { return std::clamp<std::int64_t>(value, 0, capacity); };
    if (!isComplete()) return {capacity, clamp(current), std::max<std::int64_t>(plannedBytes - freed, 0)};
    // The segment is drawn beside the free space, so the freed bytes are taken out of it again:
    // from 50 free with 10 deleted for good, current is 60 and the bar gets 50 free and a segment
    // of 10.
    if (departed.empty()) return {capacity, clamp(current - freed), std::max<std::int64_t>(freedBytes, 0)};
    // Read back where the bytes went: the bar shows what the result's sentences state.
    const std::int64_t left = measuredFreeBytes.value_or(startedFreeBytes + departed.goneBytes) - departed.goneBytes;
    // With 60 measured, 8 gone and 3 in the Trash, the bar gets 52 free and a segment of 11;
    // trashed bytes were never part of the free space.
    return {capacity, clamp(left), std::max<std::int64_t>(departed.goneBytes + departed.trashedBytes, 0)};
}

std::vector<std::string> chosenLeftoverPaths(const InstalledApp& app,
                                             const std::map<std::string, std::vector<std::string>>& chosen) {
    std::vector<std::string> paths;
    auto found = chosen.find(app.id);
    if (found == chosen.end()) return paths;
    for (const auto& path : found->second) {
        if (path != app.bundlePath) paths.push_back(path);
    }
    return paths;
}

bool nameMatchesBundle(const std::string& name, const std::string& bundlePath) {
    std::string path = bundlePath;
    while (path.size() >= 2 && path.back() == '/') path.pop_back();
    const std::string last = lastPathComponent(path);
    if (name.empty() || last.empty()) return false;
    const std::string nameExtension = lowercased(pathExtension(name));
    const std::string lastExtension = lowercased(pathExtension(last));
    if (nameExtension != lastExtension) return false;
    auto stem = [](const std::string& text, const std::string& extension) {
        // The extra 1 is the dot: "Foo.app" has 7 characters, and less 3 and 1 that leaves "foo".
        return lowercased(extension.empty() ? text : text.substr(0, text.size() - extension.size() - 1));
    };
    const std::string n = stem(name, nameExtension);
    const std::string b = stem(last, lastExtension);
    // An empty stem would match any name that begins with a space.
    if (b.empty()) return false;
    // The space keeps "Foobar.app" from passing as a copy of "Foo.app", while "foo 2" does begin
    // with "foo ".
    return n == b || n.starts_with(b + " ");
}

}  // namespace vantry
