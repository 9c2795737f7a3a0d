/*
 * Draws extension and browser icons, with a symbol in their place when no image is found. An
 * extension icon is looked up at paint time through a cache keyed by path. A browser icon is found
 * when its view is made, by going from bundle identifier to catalog entry, installed desktop
 * entry, icon name and image. The two maps here are process-wide and have no lock, so their
 * callers have to stay on one thread.
 */
#include "browsers/views/BrowserIconViews.h"

#include "browsers/BrowserInventoryScanner.h"
#include "browsers/BrowserLaunch.h"
#include "platform/DesktopApplications.h"
#include "platform/DisplayFile.h"
#include "ui/DesignTokens.h"
#include "ui/services/IconCaches.h"
#include "ui/views/AppIcons.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/SystemArtwork.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <map>

namespace vantry {

namespace {

std::map<std::string, QImage>& extensionIconCache() {
    static std::map<std::string, QImage> cache;
    return cache;
}

// Bundle identifier to the Icon= of the browser's entry ("" for none).
std::map<std::string, std::string>& browserIconNameCache() {
    static std::map<std::string, std::string> cache;
    return cache;
}

void paintCentredSymbol(QPainter& painter, const QRectF& bounds, double share, const char* symbol,
                        const QColor& ink) {
    // The bounds are taken as square and their width sets the side: 30 wide at a share of 0.6
    // gives a box of 18 that starts 6 in from the left and top.
    const double side = bounds.width() * share;
    const QRectF box(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
    SymbolImage::paint(painter, box, symbol, ink);
}

}  // namespace

ExtensionIconView::ExtensionIconView(std::optional<std::string> iconPath, int size, QWidget* parent,
                                     std::optional<std::string> folder)
    : QWidget(parent), iconPath_(std::move(iconPath)), size_(size), folder_(std::move(folder)) {
    setFixedSize(size, size);
}

std::optional<QImage> ExtensionIconView::extensionIconImage(const std::string& path,
                                                            const std::optional<std::string>& folder) {
    auto& cache = extensionIconCache();
    // The path alone is the key: a cached image is returned whatever folder is passed.
    if (const auto found = cache.find(path); found != cache.end()) return found->second;
    // From outside data: no link, FIFO, folder or huge file is read.
    const bool below = folder && path.size() > folder->size() + 1 && path.starts_with(*folder + "/");
    // A path below the folder is opened relative to it: folder /a/ext with /a/ext/img/48.png gives
    // img/48.png. The slash in the test keeps /a/extra/48.png from matching, and the length test
    // rules out a path that ends at the slash.
    auto opened = below ? DisplayFile::open(*folder, std::string_view(path).substr(folder->size() + 1))
                        : DisplayFile::open(path);
    if (!opened) return std::nullopt;
    QFile device;
    // The descriptor stays with opened, which is declared first and so outlives device and reader;
    // QFile must not close it.
    if (!device.open(opened->file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return std::nullopt;
    QImageReader reader(&device);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    cache.emplace(path, image);
    return image;
}

bool ExtensionIconView::showsImage() const { return iconPath_ && extensionIconImage(*iconPath_, folder_); }

void ExtensionIconView::paintIcon(QPainter& painter, const QRectF& box, const std::optional<std::string>& iconPath,
                                  const QColor& ink, const std::optional<std::string>& folder) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (iconPath) {
        if (const auto image = extensionIconImage(*iconPath, folder)) {
            painter.drawImage(box, *image);
            return;
        }
    }
    paintCentredSymbol(painter, box, 0.6, "puzzlepiece.extension.fill", ink);
}

void ExtensionIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintIcon(painter, QRectF(0, 0, size_, size_), iconPath_, qcolor(tokens::inkMuted, KitEnvironment::of(this)), folder_);
}

QIcon BrowserIconView::browserAppIcon(const std::string& bundleID) {
    auto& names = browserIconNameCache();
    auto found = names.find(bundleID);
    if (found == names.end()) {
        std::string iconName;
        // The walk goes on after a match: if several catalog entries share the identifier, the
        // last one with an installed entry gives the name.
        for (const auto& descriptor : BrowserInventoryScanner::defaultCatalog()) {
            if (descriptor.bundleID != bundleID) continue;
            const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
            if (auto entry = BrowserLaunch::desktopEntry(descriptor.id, applications)) iconName = entry->icon;
        }
        // An empty name is stored as well, so a browser without an entry costs the catalog walk
        // and the desktop lookup once.
        found = names.emplace(bundleID, iconName).first;
    }
    if (found->second.empty()) return {};
    // Keyed by icon name, so browsers whose entries name the same icon share one image. A name
    // that gives no icon is not stored here and is tried again at the next call.
    const std::string key = "named:" + found->second;
    if (auto cached = sharedIconCache().value(key)) return *cached;
    auto icon = AppIcons::iconForIconValue(found->second);
    if (!icon) return {};
    sharedIconCache().insert(*icon, key);
    return *icon;
}

// The lookup runs here, not in painting, so showsImage keeps its answer for the life of the view.
BrowserIconView::BrowserIconView(std::string bundleID, int size, QWidget* parent)
    : QWidget(parent), icon_(browserAppIcon(bundleID)), size_(size) {
    setFixedSize(size, size);
}

void BrowserIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, size_, size_);
    if (!icon_.isNull()) {
        icon_.paint(&painter, bounds.toRect());
        return;
    }
    paintCentredSymbol(painter, bounds, 0.72, "globe", qcolor(tokens::inkMuted, KitEnvironment::of(this)));
}

}  // namespace vantry
