/*
 * Turns a path into a picture no larger than asked, trying the desktop's thumbnail folders first,
 * then the file itself as a PDF or as an image. Both public calls open the file once and pass on
 * that descriptor or its stat result, so size, time and content belong to the same open file. A
 * source that fails answers with nothing, and after the cache the type decides alone: a PDF that
 * does not render is not tried as an image.
 */
#include "ui/services/ThumbnailSources.h"

#include "platform/DisplayFile.h"
#include "platform/FormatsModule.h"
#include "platform/PdfPages.h"
#include "platform/PlaceFitness.h"
#include "platform/QuietFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMimeType>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace vantry {

namespace {

// An open regular file, read without moving its access time.
struct OpenFile {
    QuietFile file;
    struct stat info {};
};

std::optional<OpenFile> openRegular(const std::string& path) {
    OpenFile opened{QuietFile(path, /*followLinks=*/false), {}};
    if (!opened.file.isOpen()) return std::nullopt;
    // Tested on the open descriptor, not on the path, so the file examined is the one read later.
    // Folders, devices and empty files are refused.
    if (::fstat(opened.file.fd(), &opened.info) != 0 || !S_ISREG(opened.info.st_mode) || opened.info.st_size < 1) {
        return std::nullopt;
    }
    return opened;
}

// Only ever shrinks: at 256, a 1000 × 500 picture becomes 256 × 128, while one of 200 × 100 comes
// back as it is.
QImage fitted(QImage image, int pixels) {
    if (image.isNull() || (image.width() <= pixels && image.height() <= pixels)) return image;
    return image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Decodes from the open descriptor, at most `pixels` on the longer side.
std::optional<QImage> decodeImage(int fd, int pixels, const ThumbnailSources::Limits& limits,
                                  const QByteArray& format = {}) {
    QFile device;
    // DontCloseHandle leaves the descriptor open when the device goes, since it belongs to the
    // caller.
    if (!device.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return std::nullopt;
    QImageReader reader(&device, format);
    // A static setting of QImageReader, in megabytes: it holds for all readers of the process, not
    // just this one.
    reader.setAllocationLimit(limits.allocationLimitMB);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > pixels || size.height() > pixels)) {
        // Set before read(), so a format that can scale while decoding need not build the full
        // picture. At 256, 4000 × 3000 becomes 256 × 192; 5000 × 3 would get a height of 0, which
        // expandedTo lifts to 1.
        reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A format that does not tell its size up front was decoded whole and is shrunk here.
    return fitted(std::move(image), pixels);
}

std::optional<QImage> renderFirstPage(const OpenFile& opened, int pixels, const ThumbnailSources::Limits& limits) {
    // The whole document is read into memory next, so the limit has to come first.
    if (opened.info.st_size > limits.maxPdfBytes) return std::nullopt;
    auto data = opened.file.readPrefix(static_cast<std::size_t>(opened.info.st_size));
    if (!data) return std::nullopt;
    const FormatsModule* module = formatsModule();
    if (!module) return std::nullopt;
    quietPoppler();
    PdfRaster page;
    if (!module->pdfFirstPage(&*data, pixels, &page)) return std::nullopt;
    QImage image(page.pixels.data(), page.width, page.height, page.bytesPerRow, QImage::Format_ARGB32);
    return fitted(image.copy(), pixels);  // the copy owns its pixels
}

// Either test is enough: the first five bytes find a PDF with the wrong suffix, the name finds one
// whose marker is not at the start. pread leaves the file offset alone, so a decode that follows
// still starts at byte 0.
bool isPdf(const std::string& path, int fd) {
    char head[5] = {};
    if (::pread(fd, head, sizeof head, 0) == 5 && std::string_view(head, 5) == "%PDF-") return true;
    return QMimeDatabase()
        .mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension)
        .inherits(QStringLiteral("application/pdf"));
}

// Goes by the suffix alone and reads no content.
bool isImageByName(const std::string& path) {
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    return type.name().startsWith(QLatin1String("image/"));
}

// The freedesktop thumbnail folders, smallest first, by their edge.
constexpr std::pair<const char*, int> kCacheFolders[] = {
    {"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

std::optional<QImage> fromDesktopCache(const std::string& path, const struct stat& info, int pixels,
                                       const ThumbnailSources::Limits& limits) {
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error) return std::nullopt;
    // Cached thumbnails are named by the MD5 of the file's URI in hex, so the path must be
    // absolute, normalized and encoded as the writing program had it, or the lookup misses.
    const QByteArray uri = QUrl::fromLocalFile(QString::fromStdString(absolute)).toEncoded();
    const QByteArray name = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
    const QByteArray mtime = QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_sec));
    const QByteArray size = QByteArray::number(static_cast<qlonglong>(info.st_size));
    const std::string thumbnails = readingBaseNow(BaseFolder::cache) + "/thumbnails";
    for (const auto& [folder, edge] : kCacheFolders) {
        // Too small a folder is skipped rather than enlarged: at 200 the search starts with
        // "large" (256), and above 1024 no folder qualifies.
        if (edge < pixels) continue;
        auto thumbnail = DisplayFile::open(thumbnails, std::string(folder) + "/" + name.toStdString());
        if (!thumbnail) continue;
        QFile device;
        if (!device.open(thumbnail->file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) continue;
        QImageReader reader(&device, "png");
        reader.setAllocationLimit(limits.allocationLimitMB);
        QImage image = reader.read();
        if (image.isNull()) continue;
        // A thumbnail of an earlier version of the file describes it no
        // longer. (The keys hold "::", which only the decoded image keeps whole.)
        if (image.text(QStringLiteral("Thumb::MTime")).toLatin1() != mtime) continue;
        // Size and URI count only when the thumbnail records them; the time has no such exception,
        // so a thumbnail without one is refused above.
        const QString recordedSize = image.text(QStringLiteral("Thumb::Size"));
        if (!recordedSize.isEmpty() && recordedSize.toLatin1() != size) continue;
        const QString recordedUri = image.text(QStringLiteral("Thumb::URI"));
        if (!recordedUri.isEmpty() && recordedUri.toUtf8() != uri) continue;
        if (!image.isNull()) return fitted(std::move(image), pixels);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QImage> ThumbnailSources::cachedThumbnail(const std::string& path, int pixels, const Limits& limits) {
    auto opened = openRegular(path);
    if (!opened) return std::nullopt;
    return fromDesktopCache(path, opened->info, pixels, limits);
}

std::optional<QImage> ThumbnailSources::generate(const std::string& path, int pixels, const Limits& limits) {
    if (pixels < 1) return std::nullopt;
    auto opened = openRegular(path);
    if (!opened) return std::nullopt;
    if (auto cached = fromDesktopCache(path, opened->info, pixels, limits)) return cached;
    if (isPdf(path, opened->file.fd())) return renderFirstPage(*opened, pixels, limits);
    if (isImageByName(path)) return decodeImage(opened->file.fd(), pixels, limits);
    return std::nullopt;
}

}  // namespace vantry
