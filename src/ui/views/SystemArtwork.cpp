/*
 * Resolves a description of a picture to an icon through two caches. A raster request looks in the
 * private cache by source and rounded edge, then has the full picture resolved by kind; file paths
 * go through the shared cache to a lookup that decides from stat and the name. A picture that
 * cannot be had comes back empty and leaves no raster behind, so a later request tries again.
 */
#include "ui/views/SystemArtwork.h"

#include "base/LRUCache.h"
#include "model/Hashing.h"
#include "platform/DesktopApplications.h"
#include "platform/PropertyList.h"
#include "ui/services/IconCaches.h"
#include "ui/views/IconValues.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/RasterIcon.h"
#include "ui/views/SymbolImage.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

struct Raster {
    SystemArtwork::Source source;
    long edge = 0;
    friend bool operator==(const Raster&, const Raster&) = default;
};

// Covers the same fields that equality compares. Equal keys must hash alike, so nothing outside
// that comparison may be mixed in.
struct RasterHash {
    std::size_t operator()(const Raster& raster) const {
        return hashAll(static_cast<int>(raster.source.kind), raster.source.value, static_cast<int>(raster.source.tint),
                       raster.edge);
    }
};

// Allocated once and never deleted, so the held icons are not destroyed during static teardown,
// when the application object may already be gone.
LRUCache<Raster, QIcon, RasterHash>& rasters() {
    static auto* cache = new LRUCache<Raster, QIcon, RasterHash>(64);
    return *cache;
}

// Follows symbolic links, so a link whose target is missing counts as absent.
bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

QIcon applicationIcon() { return AppIcons::appIconFor({}); }

// The entry's Icon=, read the one way every app surface reads it.
QIcon desktopEntryIcon(const std::string& path) {
    // The entry's file name is what follows the last slash, or the whole path when there is none.
    const auto slash = path.rfind('/');
    auto entry = DesktopApplications::readEntry(path, path.substr(slash == std::string::npos ? 0 : slash + 1),
                                                DesktopApplications::Folders::current().language);
    return AppIcons::appIconFor(entry ? std::string_view(entry->icon) : std::string_view());
}

// A missing or unreadable property list, an absent or empty icon name and an icon file that yields
// nothing all end at the generic application icon.
QIcon bundleIcon(const std::string& bundle) {
    auto info = readPropertyListFile(bundle + "/Contents/Info.plist");
    if (info) {
        const auto* value = info->find("CFBundleIconFile");
        if (value && value->asString() && !value->asString()->empty()) {
            std::string file = bundle + "/Contents/Resources/" + *value->asString();
            // The declared name may lack its extension: "AppIcon" is tried as written first, then
            // as "AppIcon.icns".
            if (!QFileInfo(QString::fromStdString(file)).isFile()) file += ".icns";
            if (QIcon icon = AppIcons::iconFromFile(file); !icon.isNull()) return icon;
        }
    }
    return applicationIcon();
}

QIcon folderIcon() {
    QIcon folder = QFileIconProvider().icon(QFileIconProvider::Folder);
    return folder.isNull() ? iconForContentType("inode/directory") : folder;
}

// The order decides: directories are settled first, so a folder named "x.desktop" gets a folder
// icon and is not parsed as an entry.
QIcon lookUpFileIcon(const std::string& path) {
    SymbolImage::installIconTheme();
    struct stat info {};
    const bool present = ::stat(path.c_str(), &info) == 0;
    if (present && S_ISDIR(info.st_mode)) {
        return path.ends_with(".app") || path.ends_with(".app/") ? bundleIcon(path) : folderIcon();
    }
    if (present && path.ends_with(".desktop")) return desktopEntryIcon(path);
    // An app bundle that is not on this machine (a recorded scan, an app
    // since removed) is still an app, as the name says: the generic one.
    if (!present && (path.ends_with(".app") || path.ends_with(".app/"))) return applicationIcon();
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    // A default type means the name matched no known type. An existing file "tool" with the
    // owner's execute bit then gets the application icon. The mode is only meaningful when stat
    // succeeded, hence the test of `present` first.
    if (present && type.isDefault() && (info.st_mode & S_IXUSR)) return applicationIcon();
    return iconForContentType(type.name().toStdString());
}

}  // namespace

QIcon SystemArtwork::iconForFile(const std::string& path) {
    if (auto held = sharedIconCache().value(path)) return *held;
    QIcon icon = lookUpFileIcon(path);
    sharedIconCache().insert(icon, path);
    return icon;
}

std::optional<QIcon> SystemArtwork::image(const Source& source) {
    switch (source.kind) {
        case Source::Kind::path:
            // Existence is checked before the cache is consulted, so a path that has since
            // vanished gives nothing even while its icon is still held.
            if (source.value.empty() || !exists(source.value)) return std::nullopt;
            return iconForFile(source.value);
        case Source::Kind::contentType: return iconForContentType(source.value);
        case Source::Kind::named: return namedImage(source.value);
        case Source::Kind::symbol: return symbolTile(source.value, source.tint);
    }
    return std::nullopt;
}

std::optional<QIcon> SystemArtwork::rasterImage(const Source& source, qreal edge) {
    // Must come before lround, whose result is unspecified for NaN and infinity.
    if (!std::isfinite(edge) || edge <= 0) return std::nullopt;
    // Edges 31.6 and 32.4 both give key 32; the raster is made with the edge of whichever came
    // first.
    const Raster key{source, std::lround(edge)};
    if (auto held = rasters().value(key)) return *held;
    auto picture = image(source);
    if (!picture) return std::nullopt;
    QIcon raster = rasterIcon(*picture, edge);
    rasters().insert(raster, key);
    return raster;
}

// The last resort is made anew on each call and not cached here; a negative or non-finite edge
// becomes 0.
QIcon SystemArtwork::rasterImageOrFolder(const Source& source, const Source& fallback, qreal edge) {
    if (auto raster = rasterImage(source, edge)) return *raster;
    if (auto raster = rasterImage(fallback, edge)) return *raster;
    return rasterIcon(iconForContentType("inode/directory"), std::isfinite(edge) ? std::max<qreal>(edge, 0) : 0);
}

}  // namespace vantry
