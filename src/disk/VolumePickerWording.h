#pragma once

#include "base/Dates.h"
#include "model/DiskVolume.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// The words of the disk picker, the disk scan stage and the volume tiles and
// rows. Names and reasons come from the volume and are used as they are.
namespace VolumePickerWording {

// "Select a disk to scan" with two or more volumes; otherwise "Look through
// <name>", or "Look through this disk" when none is chosen.
std::string heading(std::size_t volumeCount, const std::optional<std::string>& selectedName);
// "<n> disks are connected. Vantry looks at one at a time." with two or more
// (refused volumes count); otherwise "Vantry reads one disk at a time."
std::string subheading(std::size_t volumeCount);
// Empty without a chosen volume; "Show <name>" when a finished scan of it is
// at hand, else "Scan <name>".
std::string actionLabel(const std::optional<std::string>& selectedName, bool hasFinishedScan);
// "Last scanned <relative date>. " before the explanation when a scan was
// applied; the relative date names days ("yesterday") and spells units out.
std::string reassurance(const std::optional<Date>& lastScanned, Date now, const std::string& locale = {});
std::string explanation();
std::string scanAgain();

// The tile's and row's lines. Figures below 0 read as 0.
std::string availableLine(std::int64_t availableBytes);
std::string capacityLine(std::int64_t capacityBytes);
std::string ejectTitle();
std::string ejectLabel(const DiskVolume& volume);
std::string selectedLabel();
// "<name>, <available> available of <capacity>" for a volume the scan reads;
// "<name>, <reason>, not available to scan" for one it does not.
std::string tileAccessibilityLabel(const DiskVolume& volume);

// The readouts of a running scan: "Scanning <name>" (or "this disk"),
// "<n> files" with its plural form, then " measured", and the place being
// read with the home folder as "~" (one space when there is none, so the
// line keeps its height).
std::string workingTitle(const std::optional<std::string>& selectedName);
std::string filesMeasured(std::int64_t filesSeen, const std::string& locale = {});
std::string ticker(const std::string& currentPath, const std::string& home);

}  // namespace VolumePickerWording

// How the picker lays the volumes out: up to eight as tiles in at most four
// columns of 176 with 16 between them, nine or more as rows of a list.
struct VolumePickerLayout {
    static constexpr int kTileEdge = 176;
    static constexpr int kTileSpacing = 16;
    static constexpr std::size_t kMostTiles = 8;
    static constexpr int kMostColumns = 4;
    static constexpr int kListWidth = 560;
    static constexpr int kListHeight = 340;

    bool rows = false;
    int columns = 1;
    int gridWidth = kTileEdge;

    static VolumePickerLayout forCount(std::size_t volumeCount);
    friend bool operator==(const VolumePickerLayout&, const VolumePickerLayout&) = default;
};

}  // namespace vantry
