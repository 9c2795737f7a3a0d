#include "ui/views/SymbolImage.h"

#include "base/LRUCache.h"
#include "platform/Log.h"
#include "ui/SymbolTable.h"
#include "ui/views/OwnSymbols.h"

#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace vantry {

namespace {

struct PixmapKey {
    std::string symbol;
    int pixelSize;
    QRgb tint;
    int ratio;
    friend bool operator==(const PixmapKey&, const PixmapKey&) = default;
};

struct PixmapKeyHash {
    std::size_t operator()(const PixmapKey& key) const {
        std::size_t seed = std::hash<std::string>{}(key.symbol);
        for (unsigned part : {static_cast<unsigned>(key.pixelSize), static_cast<unsigned>(key.tint),
                              static_cast<unsigned>(key.ratio)}) {
            seed ^= std::hash<unsigned>{}(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};

LRUCache<PixmapKey, QPixmap, PixmapKeyHash>& pixmaps() {
    static LRUCache<PixmapKey, QPixmap, PixmapKeyHash> cache(256);
    return cache;
}

// A full-colour picture (many saturated pixels) would tint into a blob; a
// symbol needs a one-colour drawing.
bool isMonochrome(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(24, 24), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0, coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) < 128) continue;
            ++opaque;
            const int high = std::max({qRed(row[x]), qGreen(row[x]), qBlue(row[x])});
            const int low = std::min({qRed(row[x]), qGreen(row[x]), qBlue(row[x])});
            if (high > 40 && high - low > high * 0.3) ++coloured;
        }
    }
    return opaque > 0 && coloured * 10 <= opaque;
}

// A one-colour drawing (a symbolic icon): nearly every drawn pixel is the
// same colour. A full-colour picture in greys (a white page with grey lines,
// a dark terminal with a light prompt) is not one, and is never tinted into
// a slab of the ink. Judged on the drawing at the size it is drawn: a theme
// may draw a type in one grey at 22 px and in full colour at 64.
bool isOneColour(const QPixmap& drawing) {
    // Sampled (never blended) down to at most 48 px, so a large drawing costs no more.
    QImage image = drawing.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.width() > 48 || image.height() > 48)
        image = image.scaled(48, 48, Qt::KeepAspectRatio, Qt::FastTransformation);
    std::map<QRgb, int> counts;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) < 128) continue;
            ++opaque;
            ++counts[row[x] & 0xf0f0f0];  // 16 levels a channel
        }
    }
    if (opaque == 0) return false;
    const auto dominant = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    int alike = 0;
    for (const auto& [colour, count] : counts) {
        const int spread = std::max({std::abs(qRed(colour) - qRed(dominant)), std::abs(qGreen(colour) - qGreen(dominant)),
                                     std::abs(qBlue(colour) - qBlue(dominant))});
        if (spread <= 16) alike += count;
    }
    return alike * 100 >= opaque * 97;
}

struct ThemeIcon {
    QIcon icon;
    bool monochrome = false;
};

// The first one-colour icon of the entry's names (each tried in its symbolic
// form first) that the theme, or breeze, draws; else the first icon at all.
ThemeIcon themeIcon(const SymbolEntry& entry) {
    SymbolImage::installIconTheme();
    ThemeIcon colourful;
    for (std::string_view name : entry.iconNames) {
        const QString iconName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        for (const QString& candidate : {iconName + QStringLiteral("-symbolic"), iconName}) {
            if (!QIcon::hasThemeIcon(candidate)) continue;
            const QIcon icon = QIcon::fromTheme(candidate);
            if (isMonochrome(icon)) return {icon, true};
            if (colourful.icon.isNull()) colourful.icon = icon;
        }
    }
    return colourful;
}

void logUnknownOnce(std::string_view symbol) {
    static std::set<std::string, std::less<>> logged;
    if (logged.contains(symbol)) return;
    logged.emplace(symbol);
    Log("ui").error("The symbol \"{}\" is not in the symbol table; its place shows the fallback glyph.", symbol);
}

QImage renderSvg(const QByteArray& svg, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, side, side));
    return image;
}

}  // namespace

void SymbolImage::installIconTheme() {
    // Installed again when the data folders change, so themes a later
    // $XDG_DATA_DIRS names are found too (Qt's list is kept at the front).
    static const QStringList platformPaths = QIcon::themeSearchPaths();
    static QStringList installedFor;
    static bool installed = false;
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (installed && data == installedFor) return;
    installed = true;
    installedFor = data;
    QStringList paths = platformPaths;
    for (const QString& folder : data) {
        const QString icons = folder + QStringLiteral("/icons");
        if (!paths.contains(icons)) paths.append(icons);
    }
    if (!paths.contains(QStringLiteral("/usr/share/icons"))) paths.append(QStringLiteral("/usr/share/icons"));
    QIcon::setThemeSearchPaths(paths);
    // Without a desktop (offscreen, CI) Qt has no theme at all and never
    // reaches the fallback; the freedesktop base theme stands in.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
}

SymbolImage::Source SymbolImage::source(std::string_view symbol) {
    const SymbolEntry* entry = findSymbol(symbol);
    if (!entry) return Source::fallback;
    const ThemeIcon icon = themeIcon(*entry);
    if (icon.monochrome) return Source::theme;
    if (!OwnSymbols::svg(symbol).isEmpty()) return Source::own;
    return icon.icon.isNull() ? Source::fallback : Source::colourTheme;
}

QPixmap SymbolImage::pixmap(std::string_view symbol, int pixelSize, const QColor& tint, qreal devicePixelRatio) {
    const int side = std::max(1, static_cast<int>(std::lround(pixelSize * devicePixelRatio)));
    PixmapKey key{std::string(symbol), pixelSize, tint.rgba(), static_cast<int>(std::lround(devicePixelRatio * 100))};
    if (auto held = pixmaps().value(key)) return *held;

    const SymbolEntry* entry = findSymbol(symbol);
    if (!entry) logUnknownOnce(symbol);
    const ThemeIcon theme = entry ? themeIcon(*entry) : ThemeIcon{};
    const QByteArray own = entry ? OwnSymbols::svg(symbol) : QByteArray();

    QImage image;
    bool tinted = true;
    if (theme.monochrome || (own.isEmpty() && !theme.icon.isNull())) {
        image = theme.icon.pixmap(QSize(pixelSize, pixelSize), devicePixelRatio)
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(1);
        if (image.size() != QSize(side, side)) {
            image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        // A full-colour picture is the last resort: shown as it is drawn.
        tinted = theme.monochrome;
    } else {
        image = renderSvg(own.isEmpty() ? OwnSymbols::fallbackSvg() : own, side);
    }

    // One colour, like a glyph: the drawing's coverage in the tint.
    if (tinted) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(devicePixelRatio);
    pixmaps().insert(result, key);
    return result;
}

void SymbolImage::paintIcon(QPainter& painter, const QRectF& box, const QIcon& icon, const QColor& ink) {
    const qreal side = std::min(box.width(), box.height());
    if (side <= 0 || icon.isNull()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = static_cast<int>(std::lround(side));
    PixmapKey key{"icon:" + std::to_string(icon.cacheKey()), pixels, ink.rgba(),
                  static_cast<int>(std::lround(ratio * 100))};
    QPixmap drawing;
    if (auto held = pixmaps().value(key)) {
        drawing = *held;
    } else {
        drawing = icon.pixmap(QSize(pixels, pixels), ratio);
        if (isOneColour(drawing)) {
            QImage image = drawing.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter tint(&image);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(image.rect(), ink);
            tint.end();
            drawing = QPixmap::fromImage(image);
            drawing.setDevicePixelRatio(ratio);
        }
        pixmaps().insert(drawing, key);
    }
    const QSizeF size = drawing.deviceIndependentSize();
    painter.drawPixmap(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), drawing);
}

void SymbolImage::paint(QPainter& painter, const QRectF& box, std::string_view symbol, const QColor& tint) {
    const qreal side = std::min(box.width(), box.height());
    if (side <= 0) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap drawing = pixmap(symbol, static_cast<int>(std::lround(side)), tint, ratio);
    const QSizeF size = drawing.deviceIndependentSize();
    painter.drawPixmap(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), drawing);
}

}  // namespace vantry
