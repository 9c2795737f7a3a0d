#include "platform/qt/QtFileTypes.h"

#include "platform/FileStatus.h"
#include "platform/QuietFile.h"
#include "platform/qt/ImageResolution.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMimeType>

#include <unistd.h>

namespace vantry {

namespace {

ContentType contentType(const QMimeType& type) {
    return ContentType{type.name().toStdString(), type.comment().toStdString()};
}

// Types of file contents: everything but folders and other non-data objects.
bool isDataType(const QMimeType& type) {
    return type.isValid() && !type.name().startsWith(QLatin1String("inode/")) &&
           !type.name().startsWith(QLatin1String("x-scheme-handler/"));
}

// Opens the file for a reader without moving its access time; QFile takes
// the descriptor and closes it.
bool openQuietly(const std::string& path, QFile& file) {
    QuietFile quiet(path);
    if (!quiet.isOpen()) return false;
    int fd = quiet.release();
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

struct FormatFacts {
    std::optional<std::string> model;
    std::optional<int> depth;
};

FormatFacts factsOf(QImage::Format format) {
    switch (format) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: return {"Gray", 1};
        case QImage::Format_Grayscale8: return {"Gray", 8};
        case QImage::Format_Grayscale16: return {"Gray", 16};
        case QImage::Format_Alpha8: return {"Gray", 8};
        case QImage::Format_Indexed8:
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGB888:
        case QImage::Format_BGR888:
        case QImage::Format_RGBX8888:
        case QImage::Format_RGBA8888:
        case QImage::Format_RGBA8888_Premultiplied: return {"RGB", 8};
        case QImage::Format_RGBX64:
        case QImage::Format_RGBA64:
        case QImage::Format_RGBA64_Premultiplied:
        case QImage::Format_RGBX16FPx4:
        case QImage::Format_RGBA16FPx4:
        case QImage::Format_RGBA16FPx4_Premultiplied: return {"RGB", 16};
        case QImage::Format_RGBX32FPx4:
        case QImage::Format_RGBA32FPx4:
        case QImage::Format_RGBA32FPx4_Premultiplied: return {"RGB", 32};
        case QImage::Format_Invalid: return {};
        default: return {"RGB", std::nullopt};
    }
}

}  // namespace

std::optional<ContentType> QtFileTypes::typeForExtension(std::string_view extension) const {
    if (extension.empty()) return std::nullopt;
    const std::string key(extension);
    {
        std::lock_guard lock(extensionsMutex_);
        if (auto known = extensions_.find(key); known != extensions_.end()) return known->second;
    }
    std::optional<ContentType> found;  // worked out with the lock released
    QMimeDatabase database;
    const auto name = QStringLiteral("file.") + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    for (const QMimeType& type : database.mimeTypesForFileName(name)) {
        if (isDataType(type)) {
            found = contentType(type);
            break;
        }
    }
    std::lock_guard lock(extensionsMutex_);
    extensions_.insert_or_assign(key, found);
    return found;
}

QMimeType QtFileTypes::mimeTypeOfFile(const std::string& path) {
    QMimeDatabase database;
    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    auto status = FileStatus::read(path, true);
    if (!status) return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (status->isDirectory()) return database.mimeTypeForName(QStringLiteral("inode/directory"));
    // Devices, pipes and sockets are named by what they are; nothing is read.
    if (!status->isRegular()) return database.mimeTypeForFile(QFileInfo(QString::fromStdString(path)));
    QFile file;
    if (openQuietly(path, file)) return database.mimeTypeForFileNameAndData(name, &file);
    return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
}

std::optional<ContentType> QtFileTypes::typeOfFile(const std::string& path) const {
    auto status = FileStatus::read(path, true);
    if (!status) return std::nullopt;
    QMimeType type;
    if (status->isDirectory() || status->isRegular()) {
        type = mimeTypeOfFile(path);
    } else {
        type = QMimeDatabase().mimeTypeForFile(QFileInfo(QString::fromStdString(path)).fileName(),
                                               QMimeDatabase::MatchExtension);
    }
    if (!type.isValid()) return std::nullopt;
    return contentType(type);
}

bool QtFileTypes::conforms(std::string_view identifier, Family family) const {
    QMimeDatabase database;
    const QMimeType type =
        database.mimeTypeForName(QString::fromUtf8(identifier.data(), static_cast<qsizetype>(identifier.size())));
    if (!type.isValid()) return false;
    switch (family) {
        case Family::pdf: return type.inherits(QStringLiteral("application/pdf"));
        case Family::image: {
            if (type.name().startsWith(QLatin1String("image/"))) return true;
            for (const QString& ancestor : type.allAncestors()) {
                if (ancestor.startsWith(QLatin1String("image/"))) return true;
            }
            return false;
        }
    }
    return false;
}

std::optional<ImageHeader> QtFileTypes::imageHeader(const std::string& path) const {
    QFile file;
    if (!openQuietly(path, file)) return std::nullopt;
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return std::nullopt;
    ImageHeader header;
    const QSize size = reader.size();
    if (size.isValid()) {
        header.pixelWidth = size.width();
        header.pixelHeight = size.height();
    }
    const FormatFacts facts = factsOf(reader.imageFormat());
    header.colorModel = facts.model;
    header.depth = facts.depth;
    // Qt knows the resolution only after a full decode; the header says it.
    if (auto resolution = headerResolution(file.handle(), reader.format().toStdString())) {
        header.dpiWidth = resolution->x;
        header.dpiHeight = resolution->y;
    }
    return header;
}

const QtFileTypes& QtFileTypes::shared() {
    static const QtFileTypes registry;
    return registry;
}

}  // namespace vantry
