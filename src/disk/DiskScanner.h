#pragma once

#include "apps/AppLaunchRecord.h"
#include "base/Dates.h"
#include "disk/CategoryRoot.h"
#include "disk/DiskScanSnapshot.h"
#include "model/DiskVolume.h"
#include "disk/ScanProgress.h"
#include "files/FileInventory.h"
#include "files/WalkStop.h"
#include "model/VolumeCapacityReading.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class CommandRunner;
class FileTypes;
class Places;
class ScanReporter;

// What the installed apps tell a scan, gathered once per scan while the disk
// is walked.
struct AppEvidence {
    AppUsageIndex launchRecords;                 // by bundle identifier (on Linux also desktop id)
    std::set<std::string> installedPackageIDs;   // lower-cased receipts; none on Linux
    std::set<std::string> installedProductNames; // installer name keys of what is installed
};

// One scan of one mounted volume: walks the root table, gathers app
// evidence meanwhile, sorts every item into what can go, what needs the
// user and what is only listed, and totals it all. A scan never fails; what
// cannot be read is counted as unreadable or reported as a locked category.
//
// The disk service makes one scanner per scan, runs `scan` on a worker
// thread and may `stop` it from the main thread. The stop flag starts clear
// and nothing clears it again: a stop that lands before the scan starts
// still holds, and a replaced scanner never walks on beside its successor.
// A stopped scan still returns what it measured.
class DiskScanner {
public:
    using ProgressCallback = std::function<void(const ScanProgress&)>;

    // Where the scanner's facts come from. The live one reads this system;
    // tests give fixtures. Whatever the closures capture must outlive the scanner.
    struct Environment {
        const Places* places = nullptr;
        // The screenshot folders that exist (startup volume), in table order.
        std::function<std::vector<std::string>()> screenshotLocations;
        std::function<bool(const std::string& path)> isScreenCapture;
        std::function<AppEvidence()> gatherEvidence;
        // Whether an app with this bundle identifier is installed; nothing
        // for an identifier that cannot name one.
        std::function<std::optional<bool>(std::string_view bundleID)> isAppInstalled;
        std::function<std::optional<VolumeCapacityReading>(const std::string& path)> readCapacity;
        std::function<int(const std::string& mountPath)> countLocalSnapshots;
        // Seconds of the monotonic clock for the progress throttle; empty is the real one.
        std::function<double()> uptime;

        static Environment live(CommandRunner& runner, const FileTypes& types, const Places& places);
    };

    explicit DiskScanner(Environment environment);

    void stop() { stopFlag_.stop(); }
    bool isStopped() const { return stopFlag_.stopped(); }

    // `roots` absent means the volume's table. Ages are measured from `now`.
    DiskScanSnapshot scan(const DiskVolume& volume, Date now, const std::optional<std::vector<CategoryRoot>>& roots,
                          const ProgressCallback& onProgress, std::chrono::seconds quietCacheAge,
                          std::chrono::seconds overAYearAge);

    // The root table of a volume: on the startup volume the home folder's
    // places (screenshot folders first, so captures are claimed before the
    // folders that hold them) and the system's; elsewhere the volume's
    // Downloads, Documents and Trash. Each literal place is followed by its
    // Linux counterparts that exist.
    std::vector<CategoryRoot> categoryRoots(const DiskVolume& volume) const;

    AppEvidence appEvidence() const;

    // The walking stage, as DiskScanInventory says it, stopped by this scanner.
    std::map<std::size_t, InventoryResult> inventory(const std::vector<CategoryRoot>& roots,
                                                     const ProgressCallback& onProgress);
    static InventoryResult enumerate(const CategoryRoot& root, std::size_t index, const StopPredicate& stop,
                                     ScanReporter& reporter);
    static InventoryResult keepBelonging(InventoryResult result,
                                         const std::function<bool(const std::string& path)>& belongs);

    struct ClassifyInput {
        const std::vector<CategoryRoot>& roots;
        std::map<std::size_t, InventoryResult> walks;
        std::vector<std::string> screenshotLocations;
        const AppEvidence& evidence;
        Date now;
        std::chrono::seconds quietCacheAge;
        std::chrono::seconds overAYearAge;
        const DiskVolume& volume;
        const ProgressCallback& onProgress;
    };
    DiskScanSnapshot classify(ClassifyInput input) const;

    // The facts only the scanner knows: the real category of an installer or
    // archive, a cache group's app and whether it is orphaned, whether an
    // installer's app is installed, the Trash.
    InventoryItem enrich(InventoryItem item, const CategoryRoot& root, const AppEvidence& evidence) const;
    // Whether a name's extension, in any case, is an installer's or an
    // archive's (installerExtensions and archiveExtensions).
    enum class ExtensionKind { other, installer, archive };
    static ExtensionKind extensionKind(std::string_view name);
    // The app's name for a cache group its launch records know.
    static FileCandidate nameCacheGroup(FileCandidate candidate, const AppUsageIndex& launchRecords);
    // Whether this account may unlink the item (folder write access and the
    // sticky-folder ownership rule).
    static bool userCanRemove(const std::string& path);
    // Whether a cache group may be offered: this account can remove it, or it
    // is a plain path strictly inside a system cache root the helper reaches.
    static bool passesOwnershipScreen(const std::string& path);

private:
    Environment environment_;
    WalkStop stopFlag_;
};

}  // namespace vantry
