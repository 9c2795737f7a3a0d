#include "disk/services/DiskLeftovers.h"

#include "apps/BundleIndex.h"
#include "apps/InstallReceipts.h"
#include "apps/InstalledIdentityHarvest.h"
#include "apps/UninstallReview.h"
#include "base/TextCase.h"
#include "clean/CleanLedgerStore.h"
#include "files/DeletionGuard.h"
#include "files/FolderListing.h"
#include "files/ScanScope.h"
#include "leftovers/ReferenceCorpus.h"
#include "platform/AreaLogs.h"
#include "platform/AutostartEntries.h"
#include "platform/DesktopApplications.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"
#include "platform/ProcessTable.h"

#include <unistd.h>

#include <algorithm>

namespace vantry {

LeftoverSurvey::Fence leftoverFence(const Places& places) {
    LeftoverSurvey::Fence fence;
    const auto lists = DeletionGuard::Lists::build(places);
    // What the system relies on is not surveyed; what the guard protects for
    // the user (profiles, mail, keys) is, to be shown kept with its reason.
    for (const auto* list : {&lists.expectedFolders, &lists.personalFolders}) {
        fence.neverCandidates.insert(list->begin(), list->end());
    }
    for (auto& store : homePackageStores(places)) fence.neverCandidates.insert(std::move(store));
    // This app's own folders (decision 5), whose Linux names the own-data test does not know.
    for (const auto& folder : {places.xdgConfigHome() + "/vantry", places.xdgDataHome() + "/Vantry",
                               places.xdgCacheHome() + "/Vantry", places.xdgCacheHome() + "/vantry",
                               places.xdgStateHome() + "/vantry"}) {
        fence.neverCandidates.insert(folder);
    }
    // The package systems' per-app data roots are roots, never leftovers themselves.
    fence.neverCandidates.insert(places.home() + "/.var/app");
    fence.neverCandidates.insert(places.home() + "/snap");
    return fence;
}

void fillLeftoverParts(DiskLeftoverParts& parts, const Places& places, std::shared_ptr<CommandRunner> runner) {
    if (!parts.appsFacts) parts.appsFacts = [] { return LeftoverAppsFacts{}; };
    if (!parts.readRegisters) {
        parts.readRegisters = [runner] {
            LeftoverRegisters registers;
            const auto harvest = SystemInstalledIdentities::current(runner).harvest();
            const auto index = BundleIndex::current();
            registers.bundleIDs = harvest.bundleIDs;
            registers.appGroupIDs = harvest.appGroupIDs;
            registers.names = harvest.names;
            registers.walkSucceeded = harvest.succeeded;
            registers.indexTrustworthy = index.isTrustworthy;
            if (index.isTrustworthy) {
                for (const auto& [id, paths] : index.pathsByBundleID) registers.idsOnDisk.insert(id);
            }
            return registers;
        };
    }
    if (!parts.orphanedReceipts) {
        parts.orphanedReceipts = [runner]() -> std::expected<std::set<std::string>, std::string> {
            auto found = orphanedPackageIdentifiers(*runner, InstallReceiptSources::current());
            if (!found) return std::unexpected(std::string(userMessage(found.error())));
            return *found;
        };
    }
    if (!parts.loadedJobs) {
        parts.loadedJobs = [runner]() -> std::expected<LeftoverLiveness::LoadedJobs, std::string> {
            auto jobs = LeftoverLiveness::userManagerJobs(*runner);
            if (!jobs) return jobs;
            // Autostart entries are loaded jobs too: what starts at login still uses its folders.
            const auto folders = DesktopApplications::Folders::current();
            for (const auto& item : AutostartEntries::list(folders)) {
                if (!item.enabled) continue;
                std::string label = item.id;
                if (label.ends_with(".desktop")) label.resize(label.size() - 8);
                jobs->labels.insert(label);
                if (const auto entry = DesktopApplications::readEntry(item.path, item.id, folders.language)) {
                    const std::string program = DesktopApplications::execProgram(entry->exec);
                    if (program.starts_with('/')) jobs->programPaths.insert(program);
                }
            }
            return jobs;
        };
    }
    if (!parts.probeOpenFiles) {
        parts.probeOpenFiles = [](const std::vector<std::string>& prefixes) {
            return LeftoverLiveness::probeOpenFiles(ProcessTable::system(), ::getuid(), prefixes);
        };
    }
    if (!parts.corpusPath) parts.corpusPath = [] { return ReferenceCorpus::installedPath(); };
    if (!parts.readsOtherAppData) parts.readsOtherAppData = [] { return ScanScope::current().readsOtherAppData; };
    if (!parts.ledgers) parts.ledgers = CleanLedgerStore::shared();
    if (!parts.listFolder) {
        parts.listFolder = [](const std::string& folder) {
            std::pair<std::vector<LeftoverChild>, bool> result;
            if (folder.empty()) return result;
            const auto listing = FolderListing::list(folder);
            for (const auto& entry : listing.entries) {
                result.first.push_back({entry.path, entry.name, entry.bytes, entry.isDirectory, entry.path});
            }
            result.second = listing.rootUnreadable;
            return result;
        };
    }
    (void)places;
}

LeftoverIdentitySets harvestIdentitySets(const LeftoverAppsFacts& facts, const DiskLeftoverParts& parts,
                                         const std::vector<std::string>& openPrefixes) {
    LeftoverIdentitySets sets;
    const auto registers = parts.readRegisters();
    sets.installedBundleIDs = registers.bundleIDs;
    sets.bundleIDsOnDisk = registers.idsOnDisk;
    sets.installedAppGroupIDs = registers.appGroupIDs;
    sets.installedAppNames = registers.names;
    sets.harvestSucceeded = registers.walkSucceeded && registers.indexTrustworthy;
    if (!sets.harvestSucceeded) {
        leftoversLog().error("identity registers unusable — walk {}, index {}", registers.walkSucceeded ? "answered" : "refused",
                             registers.indexTrustworthy ? "answered" : "refused");
    }
    for (const auto& app : facts.installed) {
        if (app.bundleID) sets.installedBundleIDs.insert(lowercased(*app.bundleID));
        sets.installedAppNames.insert(app.name);
    }
    sets.departed = facts.departed;
    sets.ledgerKeysByBundleID = facts.ledgerKeysByBundleID;
    sets.ledgerKeysByName = facts.ledgerKeysByName;

    if (auto receipts = parts.orphanedReceipts()) {
        sets.orphanedReceiptIdentifiers = std::move(*receipts);
    } else {
        leftoversLog().error("receipt reader failed, no orphaned identifiers this pass: {}", receipts.error());
    }
    if (auto jobs = parts.loadedJobs()) {
        sets.loadedJobLabels = std::move(jobs->labels);
        sets.loadedJobProgramPaths = std::move(jobs->programPaths);
    } else {
        leftoversLog().error("systemd job harvest failed, no liveness evidence this pass: {}", jobs.error());
    }
    auto open = parts.probeOpenFiles(openPrefixes);
    if (open.processesRead == 0) {
        // Not even this app's own descriptors: an unread /proc never means nothing is open.
        leftoversLog().error("open-file probe read no process — no evidence, not an absence; nothing is judged this pass");
        sets.harvestSucceeded = false;
    } else {
        leftoversLog().info("open files: {} paths held by {} same-uid processes", open.paths.size(), open.processesRead);
    }
    sets.openPaths = std::move(open.paths);
    sets.runningAppNames = std::move(open.runningNames);
    return sets;
}

std::optional<LeftoverScan> runLeftoversPass(const LeftoversPassInput& input, const DiskLeftoverParts& parts,
                                             const std::function<void(const LeftoverScanProgress&)>& progress,
                                             std::stop_token stop) {
    const Places& places = *input.places;
    std::vector<std::string> prefixes;
    for (const auto root : kAllLeftoverRoots) {
        for (auto& folder : LeftoverSurvey::rootFolders(root, places)) prefixes.push_back(std::move(folder));
    }
    const auto sets = harvestIdentitySets(input.facts, parts, prefixes);
    auto collected = LeftoverSurvey::surveyAll(places, input.readsOtherAppData, input.fence, progress, stop);
    if (collected.stopped || stop.stop_requested()) return std::nullopt;
    const auto corpus = ReferenceCorpus::load(parts.corpusPath());
    std::vector<LeftoverCandidate> kept;
    for (auto& candidate : collected.candidates) {
        if (!input.keep.contains(candidate.path)) kept.push_back(std::move(candidate));
    }
    // The funnel's own last line, as the uninstall review asks it.
    const auto context = DisposalFunnel::Context::forPlaces(places);
    return LeftoverSurvey::judge(kept, sets, std::chrono::system_clock::now(), collected.read, collected.refused,
                                 allLeftoverVetoesInForce(), corpus, guardReasonsOf(context));
}

}  // namespace vantry
