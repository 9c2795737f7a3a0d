#include "disk/DiskScanner.h"

#include "apps/InstallFacts.h"
#include "apps/InstallerNameKey.h"
#include "base/PathText.h"
#include "disk/DiskScanClassifier.h"
#include "disk/DiskScanInventory.h"
#include "disk/ScreenCaptureSurvey.h"
#include "helper/HelperReadings.h"
#include "helper/LocalSnapshots.h"
#include "model/CodePoints.h"
#include "platform/ApplicationLookup.h"
#include "platform/AreaLogs.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/PackageFolders.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"
#include "platform/SignpostInterval.h"
#include "platform/SystemRoot.h"
#include "platform/Trash.h"
#include "privileged/PrivilegedRemoval.h"
#include "processes/DesktopAppInventory.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <memory>

namespace vantry {

namespace {

bool exists(const std::string& path) { return FileStatus::read(path, true).has_value(); }

CategoryRoot row(DiskCategoryID category, std::string path, CategoryRoot::Granularity granularity,
                 std::optional<SystemDataItem> line = std::nullopt) {
    CategoryRoot root;
    root.category = category;
    root.path = std::move(path);
    root.granularity = granularity;
    root.systemDataItem = line;
    return root;
}

// A place's literal row, then one row per Linux counterpart that exists.
void addPlace(std::vector<CategoryRoot>& table, const Places& places, Place place, const CategoryRoot& shape) {
    CategoryRoot literal = shape;
    literal.path = places.literal(place);
    table.push_back(std::move(literal));
    for (const auto& counterpart : places.counterparts(place)) {
        if (!exists(counterpart)) continue;
        CategoryRoot extra = shape;
        extra.path = counterpart;
        table.push_back(std::move(extra));
    }
}

// Where Linux keeps the applications its desktop lists whole: AppImages in
// ~/Applications, flatpak apps (the user's and the system's), snap images.
std::vector<std::string> linuxApplicationFolders(const Places& places) {
    std::vector<std::string> folders{joinPath(places.home(), "Applications")};
    // The user's flatpak store only where removals may look below the data base.
    if (auto data = removableBase(places, BaseFolder::data)) folders.push_back(joinPath(*data, "flatpak/app"));
    folders.push_back(flatpakSystemFolder(SystemRoot::root()) + "/app");
    folders.push_back(snapdStateFolder(SystemRoot::root()) + "/snaps");
    return folders;
}

// The installer name keys of the desktop's applications: their names and
// the programs they start, so an installer of an installed app is known.
void addDesktopNameKeys(const DesktopApplications& applications, std::set<std::string>& keys) {
    for (const auto& entry : applications.entries()) {
        if (entry.noDisplay) continue;
        for (const auto& name : {entry.name, lastPathComponent(DesktopApplications::execProgram(entry.exec))}) {
            std::string key = installerNameKey(name);
            if (characterCount(key) >= 3) keys.insert(std::move(key));
        }
    }
}

}  // namespace

DiskScanner::Environment DiskScanner::Environment::live(CommandRunner& runner, const FileTypes& types,
                                                        const Places& places) {
    // The desktop's applications are read once, when first asked about.
    struct Installed {
        std::once_flag once;
        std::unique_ptr<DesktopApplications> applications;
        const DesktopApplications& get() {
            std::call_once(once, [this] {
                applications = std::make_unique<DesktopApplications>(
                    DesktopApplications::Folders::current().withPackageExports());
            });
            return *applications;
        }
    };
    auto installed = std::make_shared<Installed>();

    Environment environment;
    environment.places = &places;
    environment.screenshotLocations = [&places] { return ScreenCaptureSurvey::locations(places); };
    environment.isScreenCapture = [&types](const std::string& path) {
        return ScreenCapture::isScreenCapture(path, types);
    };
    environment.gatherEvidence = [&runner, installed] {
        AppEvidence evidence;
        const auto folders = applicationFolders();
        evidence.launchRecords = appUsageIndex(folders, &installed->get(), DesktopAppSources::current().searchPath);
        evidence.installedPackageIDs = installedPackageIDs(runner);
        evidence.installedProductNames = installedNameKeys(folders, evidence.installedPackageIDs, runner);
        addDesktopNameKeys(installed->get(), evidence.installedProductNames);
        return evidence;
    };
    environment.isAppInstalled = [installed](std::string_view bundleID) {
        return isBundleIDInstalled(bundleID, installed->get());
    };
    environment.readCapacity = [](const std::string& path) { return VolumeCapacityReading::read(path); };
    // The startup volume's snapshots, as the helper reads them for the Checkup.
    environment.countLocalSnapshots = [](const std::string&) {
        return LocalSnapshots::count(*HelperReadings::system()).value_or(0);
    };
    return environment;
}

DiskScanner::DiskScanner(Environment environment) : environment_(std::move(environment)) {}

DiskScanSnapshot DiskScanner::scan(const DiskVolume& volume, Date now,
                                   const std::optional<std::vector<CategoryRoot>>& roots,
                                   const ProgressCallback& onProgress, std::chrono::seconds quietCacheAge,
                                   std::chrono::seconds overAYearAge) {
    // The stop flag is deliberately not cleared here (see the class comment).
    SignpostInterval interval(diskLog(), "disk.scan");
    const std::vector<CategoryRoot> table = roots ? *roots : categoryRoots(volume);
    std::vector<std::string> screenshotLocations;
    for (const auto& root : table) {
        if (root.category == DiskCategoryID::screenshots) screenshotLocations.push_back(root.path);
    }
    // A scanner stopped before it began walks nothing and needs no evidence.
    std::optional<std::future<AppEvidence>> evidence;
    if (!isStopped()) evidence = std::async(std::launch::async, [this] { return appEvidence(); });
    auto walks = inventory(table, onProgress);
    const AppEvidence gathered = evidence ? evidence->get() : AppEvidence{};
    const std::string home = environment_.places ? environment_.places->home() : homeFolder();
    return classify(ClassifyInput{table, std::move(walks), std::move(screenshotLocations), gathered, now, quietCacheAge,
                                  overAYearAge, volume, onProgress, volume.capacityPath(home)});
}

std::vector<CategoryRoot> DiskScanner::categoryRoots(const DiskVolume& volume) const {
    using G = CategoryRoot::Granularity;
    using C = DiskCategoryID;
    std::vector<CategoryRoot> table;
    if (volume.role != VolumeRole::startup) {
        const std::string& base = volume.mountPath;
        table.push_back(row(C::downloads, joinPath(base, "Downloads"), G::files));
        table.push_back(row(C::documents, joinPath(base, "Documents"), G::files));
        // On Linux a disk's .Trash is the shared Trash of every user, never a
        // Trash itself: this user's items lie in its own folder's files/ (or
        // in .Trash-<uid>/files), when that folder is really the user's. What
        // lies loose in .Trash, or in another user's folder, is nobody's item.
        if (environment_.places) {
            for (auto& folder : Trash::diskTrashItemFolders(base, environment_.places->uid())) {
                if (exists(folder)) table.push_back(row(C::trash, std::move(folder), G::files));
            }
        }
        return table;
    }
    if (!environment_.places) return table;
    const Places& places = *environment_.places;

    const auto locations = environment_.screenshotLocations ? environment_.screenshotLocations()
                                                            : std::vector<std::string>{};
    for (const auto& location : locations) {
        CategoryRoot screenshots = row(C::screenshots, location, G::files);
        screenshots.belongs = environment_.isScreenCapture;
        if (!screenshots.belongs) screenshots.belongs = [](const std::string&) { return false; };
        table.push_back(std::move(screenshots));
    }
    addPlace(table, places, Place::downloads, row(C::downloads, {}, G::files));
    addPlace(table, places, Place::documents, row(C::documents, {}, G::files));
    // The home's Trash is the freedesktop Trash's files/, the row ~/.Trash
    // stands for (kept, as a literal row is, before the Trash is first used);
    // ~/.Trash is no Trash of its own.
    const auto homeTrashes = places.counterparts(Place::userTrash);
    for (std::size_t index = 0; index < homeTrashes.size(); ++index) {
        const std::string items = homeTrashes[index] + "/files";
        if (index == 0 || exists(items)) table.push_back(row(C::trash, items, G::files));
    }
    addPlace(table, places, Place::desktop, row(C::desktop, {}, G::files));
    addPlace(table, places, Place::pictures, row(C::photos, {}, G::topLevelItems));
    addPlace(table, places, Place::movies, row(C::movies, {}, G::topLevelItems));
    addPlace(table, places, Place::music, row(C::music, {}, G::topLevelItems));
    // What else lies at the top of the home, file or folder, is the home's
    // own: every other row's folder is gone around (and a folder holding one,
    // such as a user folder moved into ~/Media, taken apart).
    const std::size_t homeRow = table.size();
    table.push_back(row(C::other, places.home(), G::itemsAround));

    table.push_back(row(C::apps, SystemRoot::resolve("/Applications"), G::topLevelItems));
    for (auto& folder : linuxApplicationFolders(places)) {
        if (exists(folder)) table.push_back(row(C::apps, std::move(folder), G::topLevelItems));
    }

    // What is never a cache or a log (a work tree, a user folder) is no item
    // of these rows, wherever it lies in them.
    auto cachesAndLogs = [&places](CategoryRoot shape) {
        shape.belongs = [&places](const std::string& path) { return !neverACache(places, path); };
        return shape;
    };
    addPlace(table, places, Place::userCaches,
             cachesAndLogs(row(C::systemData, {}, G::cacheGroups, SystemDataItem::quietCaches)));
    addPlace(table, places, Place::systemCaches,
             cachesAndLogs(row(C::systemData, {}, G::cacheGroups, SystemDataItem::quietCaches)));
    addPlace(table, places, Place::userLogs,
             cachesAndLogs(row(C::systemData, {}, G::files, SystemDataItem::logs)));
    const std::size_t systemLogs = table.size();
    addPlace(table, places, Place::systemLogFiles, row(C::systemData, {}, G::files, SystemDataItem::logs));
    // Past the literal row, the Linux log folder: what the system keeps
    // whatever its age is not a log of ours to list.
    for (std::size_t index = systemLogs + 1; index < table.size(); ++index) {
        table[index].belongs = [](const std::string& path) {
            return !PrivilegedRemoval::isKeptSystemLog(SystemRoot::systemPath(path));
        };
    }

    const std::string vm = SystemRoot::resolve("/private/var/vm");
    CategoryRoot sleepImage = row(C::systemData, vm, G::topLevelItems, SystemDataItem::sleepImage);
    sleepImage.requiredByMacOS = true;
    sleepImage.belongs = [](const std::string& path) { return lastPathComponent(path).starts_with("sleepimage"); };
    table.push_back(std::move(sleepImage));
    CategoryRoot swap = row(C::systemData, vm, G::topLevelItems, SystemDataItem::swap);
    swap.requiredByMacOS = true;
    swap.belongs = [](const std::string& path) { return lastPathComponent(path).starts_with("swapfile"); };
    table.push_back(std::move(swap));

    CategoryRoot mail = row(C::mailAttachments, joinPath(places.home(), "Library/Mail"), G::files);
    mail.privileged = true;
    table.push_back(std::move(mail));
    CategoryRoot messages = row(C::messages, joinPath(places.home(), "Library/Messages"), G::files);
    messages.privileged = true;
    table.push_back(std::move(messages));
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (index != homeRow) table[homeRow].around.push_back(table[index].path);
    }
    return table;
}

AppEvidence DiskScanner::appEvidence() const {
    return environment_.gatherEvidence ? environment_.gatherEvidence() : AppEvidence{};
}

std::map<std::size_t, InventoryResult> DiskScanner::inventory(const std::vector<CategoryRoot>& roots,
                                                              const ProgressCallback& onProgress) {
    // The walk itself never looks at the flag: once it is set every walker
    // ends at its first test, so the remaining roots finish at once.
    return DiskScanInventory::walk(roots, onProgress, environment_.uptime, [this] { return isStopped(); });
}

InventoryResult DiskScanner::enumerate(const CategoryRoot& root, std::size_t index, const StopPredicate& stop,
                                       ScanReporter& reporter) {
    return DiskScanInventory::enumerate(root, index, stop, reporter);
}

InventoryResult DiskScanner::keepBelonging(InventoryResult result,
                                           const std::function<bool(const std::string& path)>& belongs) {
    return DiskScanInventory::keepBelonging(std::move(result), belongs);
}

DiskScanClassifier DiskScanner::classifier() const {
    return DiskScanClassifier(environment_.isAppInstalled, environment_.readCapacity, environment_.countLocalSnapshots);
}

DiskScanSnapshot DiskScanner::classify(ClassifyInput input) const { return classifier().classify(std::move(input)); }

InventoryItem DiskScanner::enrich(InventoryItem item, const CategoryRoot& root, const AppEvidence& evidence) const {
    return classifier().enrich(std::move(item), root, evidence);
}

DiskScanner::ExtensionKind DiskScanner::extensionKind(std::string_view name) {
    return DiskScanClassifier::extensionKind(name);
}

FileCandidate DiskScanner::nameCacheGroup(FileCandidate candidate, const AppUsageIndex& launchRecords) {
    return DiskScanClassifier::nameCacheGroup(std::move(candidate), launchRecords);
}

bool DiskScanner::userCanRemove(const std::string& path) { return DiskScanClassifier::userCanRemove(path); }

bool DiskScanner::passesOwnershipScreen(const std::string& path) {
    return DiskScanClassifier::passesOwnershipScreen(path);
}

}  // namespace vantry
