#pragma once

#include <QIcon>

namespace vantry {

// Pictures of disks. What the kit's artwork needs so far: the internal
// drive's picture.
class VolumeIcon {
public:
    // The internal drive at edge × edge points, never nothing: the storage
    // driver's "Internal.icns" where the system has it (its failure to load
    // is logged), else the desktop's picture of the root volume (the icon
    // theme's "drive-harddisk" on Linux, else the icon of "/"). Rendered
    // once per whole-point edge and kept (32), the raw art too (8).
    static QIcon internalDriveImage(double edge);

    // Where the storage driver keeps its drive pictures.
    static constexpr const char* kDriveArtFolder = "/System/Library/Extensions/IOStorageFamily.kext/Contents/Resources";
};

}  // namespace vantry
