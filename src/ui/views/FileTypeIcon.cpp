#include "ui/views/FileTypeIcon.h"

#include "ui/views/ArtworkLookups.h"

#include <QMimeDatabase>
#include <QMimeType>

#include <map>

namespace vantry {

namespace {

constexpr const char* kGenericData = "application/octet-stream";

// The content type the extension declares, when it is a type of file contents.
std::string contentTypeOf(const std::string& extension) {
    const QList<QMimeType> types =
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + QString::fromStdString(extension));
    for (const QMimeType& type : types) {
        if (type.isValid() && !type.name().startsWith(QLatin1String("inode/"))) return type.name().toStdString();
    }
    return kGenericData;
}

}  // namespace

QIcon FileTypeIcon::image(const std::string& fileName, bool isFolder) {
    if (isFolder) return iconForContentType("inode/directory");
    // Only the last path component has an extension; a leading dot names a hidden file.
    const auto slash = fileName.rfind('/');
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return iconForContentType(kGenericData);
    static std::map<std::string, QIcon> byExtension;
    const std::string extension = name.substr(dot + 1);
    if (auto found = byExtension.find(extension); found != byExtension.end()) return found->second;
    QIcon icon = iconForContentType(contentTypeOf(extension));
    byExtension.emplace(extension, icon);
    return icon;
}

}  // namespace vantry
