#include "disk/VolumePickerWording.h"

#include "base/CountWording.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "ui/RelativeDateFormatting.h"

#include <algorithm>

namespace vantry::VolumePickerWording {

namespace {

std::string bytes(std::int64_t count) { return diskByteFormatter().string(std::max<std::int64_t>(count, 0)); }

bool scannable(const DiskVolume& volume) { return volume.stance.kind() == VolumeStance::Kind::scannable; }

}  // namespace

std::string heading(std::size_t volumeCount, const std::optional<std::string>& selectedName) {
    if (volumeCount >= 2) return "Select a disk to scan";
    return "Look through " + selectedName.value_or("this disk");
}

std::string subheading(std::size_t volumeCount) {
    if (volumeCount >= 2) return std::to_string(volumeCount) + " disks are connected. Vantry looks at one at a time.";
    return "Vantry reads one disk at a time.";
}

std::string actionLabel(const std::optional<std::string>& selectedName, bool hasFinishedScan) {
    if (!selectedName) return {};
    return (hasFinishedScan ? "Show " : "Scan ") + *selectedName;
}

std::string explanation() {
    return "Looks through the places files collect \u2014 your folders, the Trash, installed apps, caches, and logs "
           "\u2014 rather than every folder on the disk. Reads names, sizes, and dates only. Nothing is opened, "
           "moved, or deleted.";
}

std::string reassurance(const std::optional<Date>& lastScanned, Date now, const std::string& locale) {
    if (!lastScanned) return explanation();
    return "Last scanned " + formatRelativeDate(*lastScanned, now, RelativeDatePresentation::named, locale) + ". " +
           explanation();
}

std::string scanAgain() { return "Scan Again"; }

std::string availableLine(std::int64_t availableBytes) { return bytes(availableBytes) + " available"; }

std::string capacityLine(std::int64_t capacityBytes) { return "of " + bytes(capacityBytes); }

std::string ejectTitle() { return "Eject"; }

std::string ejectLabel(const DiskVolume& volume) { return "Eject " + volume.name; }

std::string selectedLabel() { return "Selected"; }

std::string tileAccessibilityLabel(const DiskVolume& volume) {
    if (!scannable(volume)) return volume.name + ", " + volume.stance.reason() + ", not available to scan";
    return volume.name + ", " + bytes(volume.availableBytes) + " available of " + bytes(volume.capacityBytes);
}

std::string workingTitle(const std::optional<std::string>& selectedName) {
    return "Scanning " + selectedName.value_or("this disk");
}

std::string filesMeasured(std::int64_t filesSeen, const std::string& locale) {
    return formatCountMessage("{count, plural, one {# file} other {# files}}", std::max<std::int64_t>(filesSeen, 0),
                              locale) +
           " measured";
}

std::string ticker(const std::string& currentPath, const std::string& home) {
    if (currentPath.empty()) return " ";
    return abbreviatingHome(currentPath, home);
}

}  // namespace vantry::VolumePickerWording

namespace vantry {

VolumePickerLayout VolumePickerLayout::forCount(std::size_t volumeCount) {
    VolumePickerLayout layout;
    if (volumeCount > kMostTiles) {
        layout.rows = true;
        layout.columns = 1;
        layout.gridWidth = kListWidth;
        return layout;
    }
    layout.columns = std::min<int>(kMostColumns, std::max<int>(static_cast<int>(volumeCount), 1));
    layout.gridWidth = layout.columns * kTileEdge + (layout.columns - 1) * kTileSpacing;
    return layout;
}

}  // namespace vantry
