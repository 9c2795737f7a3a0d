#include "ui/views/VolumeIcon.h"

#include "base/LRUCache.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/RasterIcon.h"
#include "ui/views/SystemArtwork.h"

#include <QFileInfo>

#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace vantry {

namespace {

using DriveKind = VolumeIcon::DriveKind;

LRUCache<std::string, QIcon>& renderedIcons() {
    static auto* cache = new LRUCache<std::string, QIcon>(32);
    return *cache;
}

LRUCache<std::string, QIcon>& driveArt() {
    static auto* cache = new LRUCache<std::string, QIcon>(8);
    return *cache;
}

// The kinds whose picture was looked for and not found: asked once a run,
// so a missing picture is logged once rather than at every drawing.
std::set<DriveKind>& missingArt() {
    static auto* missing = new std::set<DriveKind>;
    return *missing;
}

const char* kindName(DriveKind kind) {
    switch (kind) {
        case DriveKind::startup: return "startup";
        case DriveKind::internalDrive: return "internalDrive";
        case DriveKind::external: return "external";
        case DriveKind::removable: return "removable";
    }
    return "internalDrive";
}

// The storage driver's picture of the kind ("" for the startup disk, which
// it has none of).
std::string storageDriverName(DriveKind kind) {
    switch (kind) {
        case DriveKind::startup: return {};
        case DriveKind::internalDrive: return "Internal";
        case DriveKind::external: return "External";
        case DriveKind::removable: return "Removable";
    }
    return {};
}

const char* themeName(DriveKind kind) {
    switch (kind) {
        case DriveKind::startup:
        case DriveKind::internalDrive: return "drive-harddisk";
        case DriveKind::external: return "drive-harddisk-usb";
        case DriveKind::removable: return "drive-removable-media";
    }
    return "drive-harddisk";
}

// Kept by the file it was read from, so a picture is never taken for
// another system root's.
std::optional<QIcon> storageDriverArt(const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::string path = SystemRoot::resolve(std::string(VolumeIcon::kDriveArtFolder).append("/").append(name).append(".icns"));
    if (auto held = driveArt().value(path)) return *held;
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) return std::nullopt;
    QIcon art(file);
    if (art.availableSizes().isEmpty()) return std::nullopt;
    driveArt().insert(art, path);
    return art;
}

// The driver's picture once it loads (kept); else the theme's, looked up
// each time a size is first rendered, so a driver picture that appears
// later is still found.
std::optional<QIcon> artOf(DriveKind kind) {
    if (auto art = storageDriverArt(storageDriverName(kind))) return art;
    if (missingArt().contains(kind)) return std::nullopt;
    if (auto art = namedImage(themeName(kind))) return art;
    missingArt().insert(kind);
    Log("disk").error("missing drive artwork at {}", themeName(kind));
    return std::nullopt;
}

// The root volume as the desktop draws a disk.
QIcon genericDriveIcon() {
    if (auto drive = namedImage("drive-harddisk")) return *drive;
    return SystemArtwork::iconForFile("/");
}

double wholeSize(double size) { return std::isfinite(size) ? std::max(0.0, std::trunc(size)) : 0.0; }

}  // namespace

std::string VolumeIcon::renderingKey(DriveKind kind, const std::string& mountPath, double size) {
    return std::string(kindName(kind)) + "|" + (kind == DriveKind::startup ? mountPath : std::string()) + "|" +
           std::to_string(static_cast<long long>(wholeSize(size)));
}

QIcon VolumeIcon::image(DriveKind kind, const std::string& mountPath, double size) {
    const std::string key = renderingKey(kind, mountPath, size);
    if (auto held = renderedIcons().value(key)) return *held;
    QIcon rendered = rasterIcon(artOf(kind).value_or(genericDriveIcon()), wholeSize(size));
    renderedIcons().insert(rendered, key);
    return rendered;
}

QIcon VolumeIcon::internalDriveImage(double edge) {
    const std::string key = "internal-drive|" + std::to_string(static_cast<long long>(wholeSize(edge)));
    if (auto held = renderedIcons().value(key)) return *held;
    QIcon rendered = rasterIcon(artOf(DriveKind::internalDrive).value_or(genericDriveIcon()), wholeSize(edge));
    renderedIcons().insert(rendered, key);
    return rendered;
}

}  // namespace vantry
