#include "ui/views/IconValues.h"

#include "platform/QuietFile.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/SymbolImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QStandardPaths>

#include <sys/stat.h>

#include <array>

namespace vantry::AppIcons {

namespace {

constexpr std::array<std::string_view, 3> kPictureSuffixes = {".png", ".svg", ".xpm"};

// A theme name with no picture suffix: "ImageMagick.png" names "ImageMagick".
std::string themeName(std::string_view icon) {
    for (std::string_view suffix : kPictureSuffixes) {
        if (icon.size() > suffix.size() && icon.ends_with(suffix)) return std::string(icon.substr(0, icon.size() - suffix.size()));
    }
    return std::string(icon);
}

// The loose pictures of the pixmaps folders, where older programs put them.
std::optional<QIcon> pixmapsIcon(const std::string& name) {
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (std::string_view suffix : kPictureSuffixes) {
            const std::string file = data.toStdString() + "/pixmaps/" + name + std::string(suffix);
            if (QIcon icon = iconFromFile(file); !icon.isNull()) return icon;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QIcon> iconForIconValue(std::string_view icon) {
    if (icon.empty()) return std::nullopt;
    if (icon.starts_with('/')) {
        QIcon file = iconFromFile(std::string(icon));
        return file.isNull() ? std::nullopt : std::optional<QIcon>(file);
    }
    // A name never leaves the icon folders: one with a slash is no theme name.
    if (icon.find('/') != std::string_view::npos) return std::nullopt;
    SymbolImage::installIconTheme();
    const std::string name = themeName(icon);
    const QString themed = QString::fromStdString(name);
    if (QIcon::hasThemeIcon(themed)) return QIcon::fromTheme(themed);
    return pixmapsIcon(name);
}

QIcon appIconFor(std::string_view icon) {
    if (auto found = iconForIconValue(icon)) return *found;
    return QIcon::fromTheme(QStringLiteral("application-x-executable"), iconForContentType("application/x-executable"));
}

QIcon iconFromFile(const std::string& path) {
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

}  // namespace vantry::AppIcons
