#include "ui/views/SystemArtwork.h"

#include "base/LRUCache.h"
#include "model/Hashing.h"
#include "platform/DesktopApplications.h"
#include "platform/PropertyList.h"
#include "platform/QuietFile.h"
#include "ui/services/IconCaches.h"
#include "ui/views/AppIcons.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/RasterIcon.h"
#include "ui/views/SymbolImage.h"

#include <QBuffer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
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

struct RasterHash {
    std::size_t operator()(const Raster& raster) const {
        return hashAll(static_cast<int>(raster.source.kind), raster.source.value, static_cast<int>(raster.source.tint),
                       raster.edge);
    }
};

LRUCache<Raster, QIcon, RasterHash>& rasters() {
    static auto* cache = new LRUCache<Raster, QIcon, RasterHash>(64);
    return *cache;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

QIcon applicationIcon() { return AppIcons::appIconFor({}); }

// The entry's Icon=, read the one way every app surface reads it.
QIcon desktopEntryIcon(const std::string& path) {
    const auto slash = path.rfind('/');
    auto entry = DesktopApplications::readEntry(path, path.substr(slash == std::string::npos ? 0 : slash + 1),
                                                DesktopApplications::Folders::current().language);
    return AppIcons::appIconFor(entry ? std::string_view(entry->icon) : std::string_view());
}

QIcon bundleIcon(const std::string& bundle) {
    auto info = readPropertyListFile(bundle + "/Contents/Info.plist");
    if (info) {
        const auto* value = info->find("CFBundleIconFile");
        if (value && value->asString() && !value->asString()->empty()) {
            std::string file = bundle + "/Contents/Resources/" + *value->asString();
            if (!QFileInfo(QString::fromStdString(file)).isFile()) file += ".icns";
            if (QIcon icon = SystemArtwork::iconFromFile(file); !icon.isNull()) return icon;
        }
    }
    return applicationIcon();
}

QIcon folderIcon() {
    QIcon folder = QFileIconProvider().icon(QFileIconProvider::Folder);
    return folder.isNull() ? iconForContentType("inode/directory") : folder;
}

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
    if (present && type.isDefault() && (info.st_mode & S_IXUSR)) return applicationIcon();
    return iconForContentType(type.name().toStdString());
}

}  // namespace

QIcon SystemArtwork::iconFromFile(const std::string& path) {
    QuietFile file(path);
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1 ||
        info.st_size > kLargestIconFile) {
        return {};
    }
    auto bytes = file.readPrefix(static_cast<std::size_t>(info.st_size));
    if (!bytes) return {};
    QByteArray data(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    QIcon icon;
    if (format == "svg" || format == "svgz") {
        // A drawing has no size of its own: drawn at the edges icons are shown at.
        const QSize natural = reader.size().isValid() ? reader.size() : QSize(1, 1);
        for (int edge : {16, 24, 32, 48, 64, 128, 256}) {
            QBuffer again(&data);
            again.open(QIODevice::ReadOnly);
            QImageReader drawn(&again, format);
            drawn.setScaledSize(natural.scaled(edge, edge, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
            if (const QImage image = drawn.read(); !image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
    // Every size the file holds (an .icns or .ico holds several).
    do {
        if (const QImage image = reader.read(); !image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}

QIcon SystemArtwork::iconForFile(const std::string& path) {
    if (auto held = sharedIconCache().value(path)) return *held;
    QIcon icon = lookUpFileIcon(path);
    sharedIconCache().insert(icon, path);
    return icon;
}

std::optional<QIcon> SystemArtwork::image(const Source& source) {
    switch (source.kind) {
        case Source::Kind::path:
            if (source.value.empty() || !exists(source.value)) return std::nullopt;
            return iconForFile(source.value);
        case Source::Kind::contentType: return iconForContentType(source.value);
        case Source::Kind::named: return namedImage(source.value);
        case Source::Kind::symbol: return symbolTile(source.value, source.tint);
    }
    return std::nullopt;
}

std::optional<QIcon> SystemArtwork::rasterImage(const Source& source, qreal edge) {
    if (!std::isfinite(edge) || edge <= 0) return std::nullopt;
    const Raster key{source, std::lround(edge)};
    if (auto held = rasters().value(key)) return *held;
    auto picture = image(source);
    if (!picture) return std::nullopt;
    QIcon raster = rasterIcon(*picture, edge);
    rasters().insert(raster, key);
    return raster;
}

QIcon SystemArtwork::rasterImageOrFolder(const Source& source, const Source& fallback, qreal edge) {
    if (auto raster = rasterImage(source, edge)) return *raster;
    if (auto raster = rasterImage(fallback, edge)) return *raster;
    return rasterIcon(iconForContentType("inode/directory"), std::isfinite(edge) ? std::max<qreal>(edge, 0) : 0);
}

}  // namespace vantry
