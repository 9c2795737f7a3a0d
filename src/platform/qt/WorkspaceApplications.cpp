#include "platform/qt/WorkspaceApplications.h"

#include "platform/qt/QtFileTypes.h"

#include <QFileInfo>
#include <QString>

namespace vantry {

WorkspaceApplications::WorkspaceApplications(DesktopApplications::Folders folders)
    : applications_(std::move(folders)) {}

std::vector<std::string> WorkspaceApplications::mimeTypesOf(const std::string& file) {
    const QMimeType type = QtFileTypes::mimeTypeOfFile(file);
    std::vector<std::string> names;
    if (!type.isValid()) return names;
    names.push_back(type.name().toStdString());
    for (const auto& parent : type.allAncestors()) names.push_back(parent.toStdString());
    return names;
}

std::optional<std::string> WorkspaceApplications::applicationFor(const std::string& file) const {
    auto entry = applications_.defaultFor(mimeTypesOf(file));
    if (!entry) return std::nullopt;
    return entry->path;
}

std::string WorkspaceApplications::displayName(const std::string& application) const {
    if (auto entry = applications_.entryAt(application); entry && !entry->name.empty()) return entry->name;
    return QFileInfo(QString::fromStdString(application)).completeBaseName().toStdString();
}

std::optional<std::string> WorkspaceApplications::ownApplication() const {
    auto entry = applications_.entry(kOwnDesktopId);
    if (!entry) return std::nullopt;
    return entry->path;
}

}  // namespace vantry
