#pragma once

#include "apps/AppLaunchRecord.h"
#include "base/Dates.h"
#include "disk/CategoryRoot.h"
#include "disk/DiskScanSnapshot.h"
#include "disk/ScanProgress.h"
#include "files/FileInventory.h"
#include "model/DiskVolume.h"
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

// What the installed apps tell a scan, gathered once per scan while the disk
// is walked.
struct AppEvidence {
    AppUsageIndex launchRecords;                 // by bundle identifier (on Linux also desktop id)
    std::set<std::string> installedPackageIDs;   // lower-cased receipts; none on Linux
    std::set<std::string> installedProductNames; // installer name keys of what is installed
};

// The sorting stage of a disk scan: root by root in table order, what an
// earlier root already owns is dropped, every item is completed with the
// facts only the scanner knows, cache groups nobody here may remove are kept
// out of the offer, and the rest is classified and totalled. It reads the
// scanner's readers, which outlive it.
class DiskScanClassifier {
public:
    using IsAppInstalled = std::function<std::optional<bool>(std::string_view bundleID)>;
    using ReadCapacity = std::function<std::optional<VolumeCapacityReading>(const std::string& path)>;
    using CountLocalSnapshots = std::function<int(const std::string& mountPath)>;

    struct Input {
        const std::vector<CategoryRoot>& roots;
        std::map<std::size_t, InventoryResult> walks;
        std::vector<std::string> screenshotLocations;
        const AppEvidence& evidence;
        Date now;
        std::chrono::seconds quietCacheAge;
        std::chrono::seconds overAYearAge;
        const DiskVolume& volume;
        const std::function<void(const ScanProgress&)>& onProgress;
        // Where the volume's size is read (DiskVolume::capacityPath); empty: its mount path.
        std::string capacityPath = {};
    };

    DiskScanClassifier(const IsAppInstalled& isAppInstalled, const ReadCapacity& readCapacity,
                       const CountLocalSnapshots& countLocalSnapshots);

    DiskScanSnapshot classify(Input input) const;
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
    const IsAppInstalled& isAppInstalled_;
    const ReadCapacity& readCapacity_;
    const CountLocalSnapshots& countLocalSnapshots_;
};

}  // namespace vantry
