#include "gallery/DiskScreens.h"

#include "disk/DiskScanner.h"
#include "disk/MountedDiskVolumes.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskSectionView.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/qt/QtFileTypes.h"
#include "ui/views/KitEnvironment.h"

#include <QVBoxLayout>

#include <chrono>

namespace vantry {

namespace {

using namespace std::chrono_literals;

constexpr QSize kPageSize{1080, 860};

DiskVolume recorded(std::string id, std::string name, VolumeRole role, std::int64_t capacity, std::int64_t available,
                    VolumeStance stance = VolumeStance::scannable()) {
    DiskVolume volume;
    volume.id = std::move(id);
    volume.name = std::move(name);
    volume.mountPath = role == VolumeRole::startup ? "/" : "/media/gallery/" + volume.name;
    volume.role = role;
    volume.capacityBytes = capacity;
    volume.availableBytes = available;
    volume.stance = std::move(stance);
    return volume;
}

// Ten disks, one of each kind and stance, so the picker lists them.
std::vector<DiskVolume> tenVolumes() {
    constexpr std::int64_t GB = 1'000'000'000;
    return {
        recorded("0", "Studio", VolumeRole::startup, 1000 * GB, 212 * GB),
        recorded("1", "Archive 2019", VolumeRole::internalDrive, 2000 * GB, 640 * GB),
        recorded("2", "Backups", VolumeRole::external, 4000 * GB, 1900 * GB, VolumeStance::refused("Time Machine backups")),
        recorded("3", "Camera Card", VolumeRole::removable, 128 * GB, 31 * GB,
                 VolumeStance::readOnly("Read-only. Nothing to remove.")),
        recorded("4", "Disk 9", VolumeRole::external, 500 * GB, 120 * GB),
        recorded("5", "Disk 10", VolumeRole::external, 500 * GB, 480 * GB),
        recorded("6", "Family Photos", VolumeRole::removable, 256 * GB, 12 * GB),
        recorded("7", "Media Share", VolumeRole::external, 8000 * GB, 2200 * GB,
                 VolumeStance::refused("On the network. Vantry can't tell when these files were last opened.")),
        recorded("8", "Projects", VolumeRole::internalDrive, 1000 * GB, 330 * GB),
        recorded("9", "USB Stick", VolumeRole::removable, 64 * GB, 60 * GB),
    };
}

// A Disk page over a state of its own (kept by the page).
QWidget* diskPage(std::vector<DiskVolume> volumes, const std::function<void(DiskScanState&)>& prepare) {
    auto* scan = new DiskScanState;
    scan->setVolumes(std::move(volumes));
    if (prepare) prepare(*scan);
    auto* page = new DiskSectionView(*scan);
    scan->setParent(page);
    return page;
}

std::vector<DiskVolume> startupOnly() {
    std::vector<DiskVolume> volumes;
    for (const DiskVolume& volume : mountedDiskVolumes())
        if (volume.role == VolumeRole::startup) volumes.push_back(volume);
    return volumes;
}

QWidget* scanning(ScanEffect effect) {
    std::vector<DiskVolume> volumes = startupOnly();
    QWidget* page = diskPage(volumes, [](DiskScanState& scan) {
        scan.setPhase(DiskScanState::Phase::scanning());
        ScanProgress progress;
        progress.filesSeen = 48'213;
        progress.bytesSeen = 61'400'000'000;
        progress.currentPath = homeFolder() + "/.cache/thumbnails/large";
        scan.setProgress(progress);
    });
    // Still, so the readouts stand in place; the holder takes the scheme the
    // catalogue sets, the page keeps these.
    KitEnvironment::setOverrides(page, EnvironmentOverrides{.reduceMotion = true, .scanEffect = effect});
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);
    return holder;
}

// A real scan of this machine's home folder (the startup volume's table,
// only the roots inside the home), as the home shows it.
QWidget* scannedHome() {
    std::vector<DiskVolume> volumes = startupOnly();
    return diskPage(volumes, [volumes](DiskScanState& scan) {
        if (volumes.empty()) return;
        auto runner = systemCommandRunner();
        DiskScanner scanner(DiskScanner::Environment::live(*runner, QtFileTypes::shared(), Places::current()));
        std::vector<CategoryRoot> roots;
        const std::string home = homeFolder() + "/";
        for (const CategoryRoot& root : scanner.categoryRoots(volumes.front()))
            if (root.path.starts_with(home)) roots.push_back(root);
        const DiskScanSnapshot snapshot = scanner.scan(volumes.front(), std::chrono::system_clock::now(), roots, {},
                                                       std::chrono::days(90), std::chrono::days(365));
        scan.applySnapshot(snapshot);
        scan.setLastScanned(std::chrono::system_clock::now() - 12min);
        scan.setPhase(DiskScanState::Phase::ready());
    });
}

// A disk 2 GB short of full, with a little of everything recorded.
QWidget* nearlyFullHome() {
    constexpr std::int64_t GB = 1'000'000'000;
    DiskVolume volume = recorded("0", "Studio", VolumeRole::startup, 256 * GB, 2 * GB);
    return diskPage({volume}, [](DiskScanState& scan) {
        DiskLedger ledger;
        ledger.capacityBytes = 256 * GB;
        ledger.freeSpace.importantUsageBytes = 2 * GB;
        ledger.freeSpace.posixBytes = 2 * GB;
        ledger.categories = {
            {DiskCategoryID::downloads, 38 * GB, 21 * GB, 1'204},
            {DiskCategoryID::trash, 9 * GB, 9 * GB, 312},
            {DiskCategoryID::systemData, 41 * GB, 6 * GB, 18'400},
            {DiskCategoryID::archives, 12 * GB, 4 * GB, 88},
            {DiskCategoryID::movies, 64 * GB, 2 * GB, 41},
            {DiskCategoryID::documents, 22 * GB, 0, 5'310},
            {DiskCategoryID::apps, 30 * GB, 0, 120},
        };
        scan.setLedger(ledger);
        scan.setLastScanned(std::chrono::system_clock::now() - 3min);
        scan.setPhase(DiskScanState::Phase::ready());
    });
}

}  // namespace

std::vector<Screen> diskScreens() {
    return {
        {"disk-picker",
         [] {
             return diskPage(mountedDiskVolumes(), [](DiskScanState& scan) {
                 scan.setLastScanned(std::chrono::system_clock::now() - 26h);
                 scan.setShowingPicker(true);
             });
         },
         kPageSize},
        {"disk-picker-rows",
         [] { return diskPage(tenVolumes(), [](DiskScanState& scan) { scan.setShowingPicker(true); }); }, kPageSize},
        {"disk-launch", [] { return diskPage(startupOnly(), {}); }, kPageSize},
        {"disk-scan-failed",
         [] {
             return diskPage(startupOnly(), [](DiskScanState& scan) {
                 scan.setPhase(DiskScanState::Phase::failed("The disk was disconnected while it was being read."));
             });
         },
         kPageSize},
        {"disk-home", [] { return scannedHome(); }, kPageSize},
        {"disk-home-rescue", [] { return nearlyFullHome(); }, kPageSize},
        {"disk-scanning", [] { return scanning(ScanEffect::automatic); }, kPageSize},
        {"disk-scanning-light", [] { return scanning(ScanEffect::light); }, kPageSize},
        {"disk-scanning-dark", [] { return scanning(ScanEffect::dark); }, kPageSize},
        {"disk-scanning-off", [] { return scanning(ScanEffect::off); }, kPageSize},
    };
}

}  // namespace vantry
