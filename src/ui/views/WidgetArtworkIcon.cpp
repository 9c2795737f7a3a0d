/*
 * Turns an artwork reference into an icon, by path for apps and files and through two caches for
 * remembered ones.
 */
#include "ui/views/WidgetArtworkIcon.h"

#include "ui/services/IconCaches.h"
#include "ui/views/SystemArtwork.h"

#include <QImage>
#include <QPixmap>

namespace vantry {

namespace {

std::optional<QIcon> rememberedIcon(const std::string& key) {
    // The decoded icon is tried first, so the image data is decoded only on a miss.
    if (auto held = rememberedIconImageCache().value(key)) return *held;
    auto data = rememberedIconDataCache().value(key);
    if (!data) return std::nullopt;
    const QImage decoded = QImage::fromData(*data);
    // Returns before the insert, so a failed decode is not kept and data replaced later gets a new
    // try.
    if (decoded.isNull()) return std::nullopt;
    QIcon icon(QPixmap::fromImage(decoded));
    rememberedIconImageCache().insert(icon, key);
    return icon;
}

}  // namespace

std::optional<QIcon> widgetArtworkIcon(const WidgetArtworkRef& ref) {
    switch (ref.kind) {
        case WidgetArtworkRef::Kind::app:
        case WidgetArtworkRef::Kind::file: return SystemArtwork::iconForFile(ref.text);
        case WidgetArtworkRef::Kind::remembered: return rememberedIcon(ref.text);
        default: return std::nullopt;
    }
}

}  // namespace vantry
