/*
 * Finds icons by content type or by name, and renders icons at a wanted size. Both finders ask the
 * shared cache first, then set up the icon theme, try candidates in order of preference and store
 * what they find. Their key prefixes keep a type and a name of the same spelling apart.
 */
#include "ui/views/ArtworkLookups.h"

#include "ui/services/IconCaches.h"
#include "ui/views/KitAssets.h"
#include "ui/views/SymbolImage.h"

#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>

namespace vantry {

QIcon iconForContentType(const std::string& contentType) {
    const std::string key = "uttype:" + contentType;
    if (auto held = sharedIconCache().value(key)) return *held;
    SymbolImage::installIconTheme();
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromStdString(contentType));
    QIcon icon;
    // A type the MIME database does not know leaves the icon null and gets the generic one below.
    if (type.isValid()) {
        // A folder is drawn as the places' folder, not the type's outline.
        const QString preferred = contentType == "inode/directory" ? QStringLiteral("folder") : type.iconName();
        // The first two names differ only for a folder, where the type's own icon steps in if the
        // theme has no "folder".
        for (const QString& name : {preferred, type.iconName(), type.genericIconName()}) {
            if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
                icon = QIcon::fromTheme(name);
                break;
            }
        }
    }
    if (icon.isNull()) {
        const QString generic = contentType == "inode/directory" ? QStringLiteral("folder")
                                                                 : QStringLiteral("text-x-generic");
        icon = QIcon::fromTheme(generic, QIcon::fromTheme(QStringLiteral("unknown")));
    }
    // A fallback is stored as well, so the search is not repeated while the cache holds it.
    sharedIconCache().insert(icon, key);
    return icon;
}

std::optional<QIcon> namedImage(const std::string& name) {
    const std::string key = "named:" + name;
    if (auto held = sharedIconCache().value(key)) return *held;
    if (name.empty()) return std::nullopt;
    SymbolImage::installIconTheme();
    // The paths tested below lie in Qt's resource system, so the assets are registered before
    // QFile::exists is asked.
    registerKitAssets();
    const QString asset = QStringLiteral(":/assets/") + QString::fromStdString(name);
    QIcon icon;
    for (const QString& file : {asset + QStringLiteral(".svg"), asset + QStringLiteral(".png")}) {
        if (QFile::exists(file)) {
            icon = QIcon(file);
            break;
        }
    }
    if (icon.isNull() && QIcon::hasThemeIcon(QString::fromStdString(name))) {
        icon = QIcon::fromTheme(QString::fromStdString(name));
    }
    // A miss is not cached; the next call with this name searches again.
    if (icon.isNull()) return std::nullopt;
    sharedIconCache().insert(icon, key);
    return icon;
}

QPixmap largePixmap(const QIcon& icon, QSize size, qreal scale) {
    // Themes draw their small sizes as one-colour glyphs; the full-colour
    // picture of a larger size, scaled down, reads on light and dark alike.
    constexpr int kLeast = 48;
    const QSize asked = size * scale;
    // Size 16 at scale 2 asks for 32 pixels, so 48 are fetched and scaled down to 32. Size 32 at
    // scale 2 asks for 64, which is fetched as it is.
    const QSize drawn = asked.width() >= kLeast ? asked : QSize(kLeast, kLeast);
    QPixmap pixmap = icon.pixmap(drawn);
    if (pixmap.size() != asked) {
        pixmap = pixmap.scaled(asked, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

}  // namespace vantry
