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
#include <string>

namespace vantry {

namespace {

LRUCache<std::string, QIcon>& renderedIcons() {
    static auto* cache = new LRUCache<std::string, QIcon>(32);
    return *cache;
}

LRUCache<std::string, QIcon>& driveArt() {
    static auto* cache = new LRUCache<std::string, QIcon>(8);
    return *cache;
}

std::optional<QIcon> storageDriverArt(const std::string& name) {
    if (auto held = driveArt().value(name)) return *held;
    const std::string path = std::string(VolumeIcon::kDriveArtFolder) + "/" + name + ".icns";
    const QString file = QString::fromStdString(SystemRoot::resolve(path));
    QIcon art(file);
    if (!QFileInfo(file).isFile() || art.availableSizes().isEmpty()) {
        Log("disk").error("missing drive artwork at {}", path);
        return std::nullopt;
    }
    driveArt().insert(art, name);
    return art;
}

// The root volume as the desktop draws a disk.
QIcon rootVolumeIcon() {
    if (auto drive = namedImage("drive-harddisk")) return *drive;
    return SystemArtwork::iconForFile("/");
}

}  // namespace

QIcon VolumeIcon::internalDriveImage(double edge) {
    const double size = std::isfinite(edge) ? std::max(0.0, edge) : 0.0;
    const std::string key = "internal-drive|" + std::to_string(static_cast<long long>(std::trunc(size)));
    if (auto held = renderedIcons().value(key)) return *held;
    const QIcon art = storageDriverArt("Internal").value_or(rootVolumeIcon());
    QIcon rendered = rasterIcon(art, size);
    renderedIcons().insert(rendered, key);
    return rendered;
}

}  // namespace vantry
