#pragma once

#include <QIcon>

#include <string>

namespace vantry {

// Pictures of disks, by the part a disk plays: the desktop's own drive
// pictures from the icon theme ("drive-harddisk" for the startup and other
// internal disks, "drive-harddisk-usb" for an external one,
// "drive-removable-media" for removable media), or the storage driver's
// ".icns" pictures where a system has them. A picture the system lacks is
// logged once per kind and remembered as missing; the generic drive picture
// stands in, so a disk never shows an empty square. Rendered once per kind,
// mount path (startup only) and whole-point size and kept (32); the raw
// pictures are kept too (8). Main thread only.
class VolumeIcon {
public:
    enum class DriveKind { startup, internalDrive, external, removable };

    // The volume's picture at size × size points, never nothing.
    static QIcon image(DriveKind kind, const std::string& mountPath, double size);

    // The cache key of a picture: "<kind>|<mount path, startup only>|<whole points>"
    // ("startup|/|64", "external||64").
    static std::string renderingKey(DriveKind kind, const std::string& mountPath, double size);

    // The internal drive at edge × edge points, never nothing.
    static QIcon internalDriveImage(double edge);

    // Where the storage driver keeps its drive pictures.
    static constexpr const char* kDriveArtFolder = "/System/Library/Extensions/IOStorageFamily.kext/Contents/Resources";
};

}  // namespace vantry
