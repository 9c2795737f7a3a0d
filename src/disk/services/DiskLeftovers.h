#pragma once

#include "clean/CleanKeepList.h"
#include "leftovers/LeftoverLiveness.h"
#include "leftovers/LeftoverScan.h"
#include "leftovers/LeftoverSurvey.h"

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

class CleanLedgerStore;
class Places;

// What the apps state knows when a look starts.
struct LeftoverAppsFacts {
    struct Installed {
        std::optional<std::string> bundleID;
        std::string name;
    };
    std::vector<Installed> installed;
    std::vector<LeftoverDeparture> departed;  // in the apps state's order
    std::map<std::string, std::string> ledgerKeysByBundleID;
    std::map<std::string, std::string> ledgerKeysByName;
    // The departed apps whose leftovers are still held: kept by the reader,
    // or offered and not answered yet.
    std::vector<std::string> held;
};

// The identity registers: the walk of installed apps and packages, and the
// index of what is on disk. Usable only when both answered.
struct LeftoverRegisters {
    std::set<std::string> bundleIDs;     // lower-cased
    std::set<std::string> appGroupIDs;   // lower-cased
    std::set<std::string> names;
    std::set<std::string> idsOnDisk;     // only when the index is trustworthy
    bool walkSucceeded = false;
    bool indexTrustworthy = false;
};

// Where the disk service's leftovers look gets its evidence. Every part left
// empty has this machine's behaviour; tests replace them.
struct DiskLeftoverParts {
    std::function<LeftoverAppsFacts()> appsFacts;  // none: nothing known of the apps state
    std::function<LeftoverRegisters()> readRegisters;
    std::function<std::expected<std::set<std::string>, std::string>()> orphanedReceipts;
    // What dpkg says of a package now; none when it cannot be asked.
    std::function<std::optional<DebianPackageState>(const std::string& package)> packageState;
    std::function<std::expected<LeftoverLiveness::LoadedJobs, std::string>()> loadedJobs;
    std::function<LeftoverLiveness::OpenFiles(const std::vector<std::string>& prefixes)> probeOpenFiles;
    std::function<std::string()> corpusPath;
    std::function<bool()> readsOtherAppData;
    std::shared_ptr<CleanLedgerStore> ledgers;  // the keep list's one writer
    // The reader kept what a departed app left: its answer, through the apps
    // service, the same as the panel's and the notification's (the ledger key).
    std::function<void(const std::string& ledgerKey)> answerKept;
    // What a folder holds, and whether the folder itself was unreadable.
    std::function<std::pair<std::vector<LeftoverChild>, bool>(const std::string& folder)> listFolder;
};

// The look itself, off the main thread: gather the evidence, survey the
// roots, drop what the keep list covers, judge. A source that fails gives
// no evidence and is logged; it never passes for proof that something is
// gone. Answers none when stopped.
struct LeftoversPassInput {
    LeftoverAppsFacts facts;
    CleanKeepList keep;
    bool readsOtherAppData = true;
    const Places* places = nullptr;
    LeftoverSurvey::Fence fence;
};
std::optional<LeftoverScan> runLeftoversPass(const LeftoversPassInput& input, const DiskLeftoverParts& parts,
                                             const std::function<void(const LeftoverScanProgress&)>& progress,
                                             std::stop_token stop);

// The identity sets of one look.
LeftoverIdentitySets harvestIdentitySets(const LeftoverAppsFacts& facts, const DiskLeftoverParts& parts,
                                         const std::vector<std::string>& openPrefixes);

// Folders the desktop or the system expects, personal folders and this
// app's own: never candidates, whatever the judge would say. What the guard
// always protects is no candidate for removal either, but the look meets
// it: the judge pass keeps it with the guard's reason.
LeftoverSurvey::Fence leftoverFence(const Places& places);

// Fills every empty part with this machine's.
void fillLeftoverParts(DiskLeftoverParts& parts, const Places& places, std::shared_ptr<CommandRunner> runner);

}  // namespace vantry
