#include "gallery/DiskScreens.h"

#include "disk/MountedDiskVolumes.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskSectionView.h"
#include "platform/SystemRoot.h"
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
        {"disk-scanning", [] { return scanning(ScanEffect::automatic); }, kPageSize},
        {"disk-scanning-light", [] { return scanning(ScanEffect::light); }, kPageSize},
        {"disk-scanning-dark", [] { return scanning(ScanEffect::dark); }, kPageSize},
        {"disk-scanning-off", [] { return scanning(ScanEffect::off); }, kPageSize},
    };
}

}  // namespace vantry
