/*
 * Builds the screens of the Leftovers page in each of its states. Each builder gives page() a
 * function that fills a fresh DiskState, and page() then puts a LeftoversPage over that state.
 * Most fills set the scan, the progress or the names by hand, with sampleScan() as the shared list
 * of findings. The screen named leftovers-complete instead goes through lookHere(), which runs the
 * real leftovers pass with parts that read the gallery's computer. The fill runs before the page
 * exists, so a page opens on finished data.
 */
#include "gallery/LeftoversScreens.h"

#include "apps/DebianPackageState.h"
#include "apps/InstalledIdentityHarvest.h"
#include "disk/services/DiskLeftovers.h"
#include "gallery/GalleryMachine.h"
#include "leftovers/LeftoverLiveness.h"
#include "platform/AutostartEntries.h"
#include "disk/services/DiskState.h"
#include "leftovers/views/LeftoverRows.h"
#include "leftovers/views/LeftoversPage.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "platform/PreferenceDomain.h"
#include "clean/CleanLedgerStore.h"
#include "ui/views/KitEnvironment.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string_view>

namespace vantry {

namespace {

using namespace std::chrono;

constexpr QSize kPageSize{1080, 860};

// Makes one finding. The id is a path under .config whatever the root says, so sample("Slack",
// ...) gets home + "/.config/Slack"; the root only sets the kind recorded on the item. Extra paths
// are given relative to the home folder, without a leading slash.
LeftoverItem sample(std::string name, LeftoverRoot root, std::int64_t bytes, LeftoverVerdict verdict,
                    std::vector<std::string> extra = {}) {
    const std::string home = GalleryMachine::shared().home();
    LeftoverItem item;
    item.id = home + "/.config/" + name;
    item.name = name;
    item.root = root;
    item.verdict = std::move(verdict);
    // The id is also the first path, so an item has one path more than the extras given:
    // Sketchpad, with its .cache folder, has two.
    item.paths = {item.id};
    for (auto& path : extra) item.paths.push_back(home + "/" + path);
    item.sizeBytes = bytes;
    item.newestContentWrite = system_clock::now() - days(200);
    return item;
}

// An attributed verdict whose owner carries a name and, when known, the day it left. The two
// fields between them stay empty, so the proof alone says how the owner was found.
LeftoverVerdict owned(std::string owner, LeftoverProof proof, std::optional<Date> departed = std::nullopt) {
    return {LeftoverVerdict::Attributed{{std::move(owner), std::nullopt, std::nullopt, departed}, std::move(proof)}};
}

// The scan behind several screens. The refused flag only adds the logs folder to the unreadable
// roots; the items are the same either way, so the incomplete screen and the removal bar screen
// differ in that and not in their lists.
LeftoverScan sampleScan(bool refused) {
    LeftoverScan scan;
    scan.identitySetsUsable = true;
    scan.readRoots = {LeftoverRoot::applicationSupport, LeftoverRoot::caches, LeftoverRoot::containers};
    if (refused) scan.unreadableRoots = {LeftoverRoot::logs};
    // The order counts: the inspector screen opens items[1], so Sketchpad has to stay second or
    // that screen's contents will belong to another item.
    scan.items = {
        sample("hello", LeftoverRoot::applicationSupport, 48'200'000,
               owned("hello", {LeftoverProof::Receipt{"hello", DebianPackageState::configFiles}})),
        sample("com.example.Sketchpad", LeftoverRoot::containers, 1'310'000'000,
               owned("Sketchpad", {LeftoverProof::Ledger{}}, system_clock::now() - days(40)),
               {".cache/com.example.Sketchpad"}),
        sample("Slack", LeftoverRoot::applicationSupport, 612'000'000, owned("Slack", {LeftoverProof::Corpus{"slack", false}})),
        sample("org.example.Gone", LeftoverRoot::caches, 0, owned("Gone", {LeftoverProof::BundleIDAbsent{"org.example.Gone"}}),
               {".local/share/org.example.Gone"}),
        sample("JetBrains", LeftoverRoot::caches, 2'000'000, owned("JetBrains Toolbox", {LeftoverProof::Corpus{"jetbrains", true}})),
        sample("pulse", LeftoverRoot::applicationSupport, 12'000, {LeftoverVerdict::System{LeftoverSystemEvidence::loadedSystemJob}}),
        sample("mystery-tool", LeftoverRoot::caches, 3'400'000, {LeftoverVerdict::Unknown{}}),
        // Doodle left a moment ago: what it left is listed, left alone until the grace period ends.
        sample("org.example.Doodle", LeftoverRoot::applicationSupport, 28'000,
               {LeftoverVerdict::Kept{LeftoverVeto::gracePeriod,
                                      {},
                                      LeftoverOwner{"Doodle", "org.example.Doodle",
                                                    GalleryMachine::shared().home() + "/.local/share/applications/org.example.Doodle.desktop",
                                                    system_clock::now()},
                                      system_clock::now() + days(30)}}),
    };
    return scan;
}

// Builds a page over a new state. The caller owns the returned widget, and the state goes with it.
// An inspected id has to be the id of an item in the scan that the fill sets, as the inspector
// screen does by taking both from one scan.
QWidget* page(const std::function<void(DiskState&)>& fill, std::optional<std::string> inspected = std::nullopt) {
    auto* disk = new DiskState;
    fill(*disk);
    LeftoversPageContext context;
    context.leftovers = disk;
    context.home = GalleryMachine::shared().home();
    auto* view = new LeftoversPage(std::move(context));
    // The state is created before the page because the page's context points at it, so it can only
    // be handed to the page as a child afterwards. From here deleting the page deletes the state
    // too.
    disk->setParent(view);
    // The pictures show every part where it settles (the folders open, the
    // readouts in, the inspector beside the list).
    KitEnvironment::setOverrides(view, EnvironmentOverrides{.reduceMotion = true});
    if (inspected) view->setInspected(*inspected);
    return view;
}

// The packages of the gallery's computer in a state, by its dpkg database.
std::set<std::string> packagesIn(const GalleryMachine& machine, std::string_view status) {
    // Works line by line and remembers the latest package name, counting on the Package line
    // coming before the Status line of the same entry. "Package: hello" followed by "Status:
    // deinstall ok config-files" adds hello for that status. A file that cannot be opened gives an
    // empty set, not an error.
    std::ifstream in(machine.root() + "/var/lib/dpkg/status");
    std::set<std::string> found;
    std::string line, package;
    while (std::getline(in, line)) {
        // Nine is the length of "Package: " with its space, so what remains is the bare name.
        if (line.starts_with("Package: ")) package = line.substr(9);
        // The whole line has to match, so all three words of the status count: asking for "install
        // ok installed" does not find a package marked "deinstall ok config-files".
        if (line == "Status: " + std::string(status)) found.insert(package);
    }
    return found;
}

// A look over the gallery's computer: its home, its desktop entries, its
// dpkg database, its startup units and its process table.
void lookHere(DiskState& disk) {
    const GalleryMachine& machine = GalleryMachine::shared();
    const Places& places = machine.places();
    DiskLeftoverParts parts;
    // Joins two sources of what is installed: the desktop entries give ids and names, and the dpkg
    // database adds package names, so a package without a desktop entry is still known by name.
    // Only the harvest decides walkSucceeded; the index is simply declared trustworthy here.
    parts.readRegisters = [&machine] {
        SystemInstalledIdentities::Sources sources;
        sources.desktopFolders = machine.folders();
        const auto harvest = SystemInstalledIdentities(std::move(sources)).harvest();
        LeftoverRegisters registers;
        registers.bundleIDs = harvest.bundleIDs;
        registers.names = harvest.names;
        for (const std::string& package : packagesIn(machine, "install ok installed")) registers.names.insert(package);
        registers.idsOnDisk = harvest.bundleIDs;
        registers.walkSucceeded = harvest.succeeded;
        registers.indexTrustworthy = true;
        return registers;
    };
    // Packages that were removed but whose configuration files dpkg still keeps. The error side of
    // the result is not used: an unreadable database comes back as an empty set.
    parts.orphanedReceipts = [&machine]() -> std::expected<std::set<std::string>, std::string> {
        return packagesIn(machine, "deinstall ok config-files");
    };
    // Reads the dpkg database afresh for each question. A package with neither of the two
    // statuses, or not listed, is notInstalled.
    parts.packageState = [&machine](const std::string& package) -> std::optional<DebianPackageState> {
        if (packagesIn(machine, "install ok installed").contains(package)) return DebianPackageState::installed;
        if (packagesIn(machine, "deinstall ok config-files").contains(package)) return DebianPackageState::configFiles;
        return DebianPackageState::notInstalled;
    };
    // Starts from the jobs of the user's service manager and adds the enabled autostart entries to
    // the same label set. If the manager cannot be asked, its error is returned as it is and the
    // autostart entries are not read.
    parts.loadedJobs = [&machine]() -> std::expected<LeftoverLiveness::LoadedJobs, std::string> {
        auto jobs = LeftoverLiveness::userManagerJobs(*machine.commands());
        if (!jobs) return jobs;
        for (const auto& item : AutostartEntries::list(machine.folders())) {
            if (!item.enabled) continue;
            std::string label = item.id;
            // Labels carry no file ending, so the eight characters of ".desktop" are cut:
            // "org.example.Doodle.desktop" becomes "org.example.Doodle".
            if (label.ends_with(".desktop")) label.resize(label.size() - 8);
            jobs->labels.insert(label);
        }
        return jobs;
    };
    // The process table is the gallery computer's, but the user id is that of the process running
    // the gallery.
    parts.probeOpenFiles = [&machine](const std::vector<std::string>& prefixes) {
        return LeftoverLiveness::probeOpenFiles(machine.processes(), ::getuid(), prefixes);
    };
    parts.corpusPath = [&machine] { return machine.corpusPath(); };
    // Its keep list is the gallery's own, never a user's.
    parts.ledgers = std::make_shared<CleanLedgerStore>(std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.gallery.leftovers"));
    // Its user has let the app read what other apps keep.
    parts.readsOtherAppData = [] { return true; };
    fillLeftoverParts(parts, places, machine.commands());
    LeftoversPassInput input;
    input.places = &places;
    input.fence = leftoverFence(places);
    // The pass runs to its end inside this call, so the state already holds the result when page()
    // goes on to build the view.
    auto scan = runLeftoversPass(input, parts, {}, {});
    disk.setLeftoverScan(std::move(scan));
    disk.setLeftoverScanned(true);
}

}  // namespace

// Nothing is built or read here. Each entry holds a name, a builder and a size, and the work
// happens when the builder is called, with a new state and page for each call.
std::vector<Screen> leftoversScreens() {
    return {
        {"leftovers-never-looked", [] { return page([](DiskState&) {}); }, kPageSize},
        {"leftovers-looking",
         [] {
             return page([](DiskState& disk) {
                 disk.setLeftoverScanning(true);
                 disk.setLeftoverProgress(LeftoverScanProgress{3, 10, LeftoverRoot::groupContainers, 128});
             });
         },
         kPageSize},
        {"leftovers-unavailable",
         [] {
             return page([](DiskState& disk) {
                 disk.setDepartedNames({"Sketchpad", "Foozle", "Mail Merge", "Tinker"});
                 // An empty list that does not mean a clean result: no root was read and one was
                 // refused, while the nothing-found screen below has a root that was read.
                 disk.setLeftoverScan(LeftoverScan{{}, {}, {LeftoverRoot::applicationSupport}, true});
                 disk.setLeftoverScanned(true);
             });
         },
         kPageSize},
        {"leftovers-nothing-found",
         [] {
             return page([](DiskState& disk) {
                 disk.setLeftoverScan(LeftoverScan{{}, {LeftoverRoot::caches}, {}, true});
                 disk.setLeftoverScanned(true);
             });
         },
         kPageSize},
        {"leftovers-held",
         [] {
             return page([](DiskState& disk) {
                 // The scan is the same as on the nothing-found screen; the held names are the
                 // only difference between the two.
                 disk.setHeldNames({"Doodle", "Scribble"});
                 disk.setLeftoverScan(LeftoverScan{{}, {LeftoverRoot::caches}, {}, true});
                 disk.setLeftoverScanned(true);
             });
         },
         kPageSize},
        {"leftovers-incomplete",
         [] {
             return page([](DiskState& disk) {
                 disk.setLeftoverScan(sampleScan(true));
                 disk.setLeftoverScanned(true);
             });
         },
         kPageSize},
        {"leftovers-complete", [] { return page(lookHere); }, kPageSize},
        {"leftovers-removal-bar",
         [] {
             // The cast holds because page() makes a LeftoversPage in every case and only returns
             // it under its base type.
             auto* view = static_cast<LeftoversPage*>(page([](DiskState& disk) {
                 disk.setLeftoverScan(sampleScan(false));
                 disk.setLeftoverScanned(true);
             }));
             // A hand-made selection: the firm items and one worked out.
             if (view->inferredGroup() && !view->inferredGroup()->rows().empty())
                 view->inferredGroup()->rows().front()->toggleSelection();
             return view;
         },
         kPageSize},
        {"leftovers-inspector",
         [] {
             // One scan serves the state, the contents and the inspected id. It is copied into the
             // fill, so the original is still there for the id passed as the second argument.
             const auto scan = sampleScan(false);
             return page(
                 [scan](DiskState& disk) {
                     disk.setLeftoverScan(scan);
                     disk.setLeftoverScanned(true);
                     // The contents are filed under the same id that the page is told to inspect.
                     // The cache entry has no size, to show a row whose size is not known beside
                     // two that have one.
                     disk.setLeftoverInside(scan.items[1].id,
                                            {{"a", "Notes.pdf", 120'000, false, "a"},
                                             {"b", "cache", std::nullopt, true, "b"},
                                             {"c", "settings.json", 2'000, false, "c"}},
                                            0);
                 },
                 scan.items[1].id);
         },
         kPageSize},
    };
}

}  // namespace vantry
