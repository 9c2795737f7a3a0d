#include "apps/views/AppIconArtwork.h"

#include "ui/services/IconCaches.h"
#include "ui/views/AppIcons.h"
#include "ui/views/SystemArtwork.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>


namespace vantry {

std::optional<std::string> AppIconArtwork::appIconPNG(const std::string& path, int pixels) {
    if (pixels <= 0) return std::nullopt;
    const QIcon picture = SystemArtwork::iconForFile(path);
    if (picture.isNull()) return std::nullopt;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return std::nullopt;
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        picture.paint(&painter, QRect(0, 0, pixels, pixels));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
    return bytes.toStdString();
}

std::optional<std::string> AppIconArtwork::makeIconPNG(const std::string& bundlePath) {
    return appIconPNG(bundlePath, kIconPixels);
}

void AppIconArtwork::finishedMakingIcons() { QPixmapCache::clear(); }

void AppIconArtwork::rememberIconPNG(const std::string& png, const std::string& ledgerKey) {
    if (rememberedIconImageCache().value(ledgerKey)) return;
    if (rememberedIconDataCache().value(ledgerKey)) return;
    rememberedIconDataCache().insert(QByteArray::fromStdString(png), ledgerKey);
}

std::optional<QIcon> AppIconArtwork::rememberedIcon(const std::string& ledgerKey) {
    if (auto image = rememberedIconImageCache().value(ledgerKey)) return image;
    auto png = rememberedIconDataCache().value(ledgerKey);
    if (!png) return std::nullopt;
    QImage decoded;
    if (!decoded.loadFromData(*png, "PNG") || decoded.isNull()) return std::nullopt;
    QIcon icon(QPixmap::fromImage(decoded));
    rememberedIconImageCache().insert(icon, ledgerKey);
    return icon;
}

QIcon AppIconArtwork::icon(const std::string& bundlePath) { return AppIcons::appPathIcon(bundlePath); }

}  // namespace vantry
