#pragma once

#include "apps/AppLaunchRecord.h"
#include "base/Dates.h"
#include "disk/CategoryRoot.h"
#include "disk/DiskScanClassifier.h"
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
    // folders that hold them), whatever else lies at the top of the home,
    // and the system's; elsewhere the volume's Downloads, Documents and Trash.
    // Each literal place is followed by its Linux counterparts that exist.
    std::vector<CategoryRoot> categoryRoots(const DiskVolume& volume) const;

    AppEvidence appEvidence() const;

    // The walking stage, as DiskScanInventory says it, stopped by this scanner.
    std::map<std::size_t, InventoryResult> inventory(const std::vector<CategoryRoot>& roots,
                                                     const ProgressCallback& onProgress);
    static InventoryResult enumerate(const CategoryRoot& root, std::size_t index, const StopPredicate& stop,
                                     ScanReporter& reporter);
    static InventoryResult keepBelonging(InventoryResult result,
                                         const std::function<bool(const std::string& path)>& belongs);

    // The sorting stage and its rules, as DiskScanClassifier says them.
    using ClassifyInput = DiskScanClassifier::Input;
    DiskScanSnapshot classify(ClassifyInput input) const;
    InventoryItem enrich(InventoryItem item, const CategoryRoot& root, const AppEvidence& evidence) const;
    using ExtensionKind = DiskScanClassifier::ExtensionKind;
    static ExtensionKind extensionKind(std::string_view name);
    static FileCandidate nameCacheGroup(FileCandidate candidate, const AppUsageIndex& launchRecords);
    static bool userCanRemove(const std::string& path);
    static bool passesOwnershipScreen(const std::string& path);

private:
    DiskScanClassifier classifier() const;

    Environment environment_;
    WalkStop stopFlag_;
};

}  // namespace vantry
