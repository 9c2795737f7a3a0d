#include "files/FileGeneral.h"

#include "base/PathText.h"
#include "files/DiskFormat.h"
#include "platform/AreaLogs.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

namespace vantry {

namespace {

std::string abbreviatingHome(const std::string& path) {
    const std::string home = homeFolder();
    if (home.empty() || home == "/") return path;
    if (path == home) return "~";
    if (path.starts_with(home + "/")) return "~" + path.substr(home.size());
    return path;
}

FileGeneralRow dateRow(std::string label, Date date, const FinderDateForms& forms) {
    return FileGeneralRow{std::move(label), forms.wording(date), forms.full(date), FileGeneralRow::Shape::plain()};
}

}  // namespace

FileGeneral FileGeneral::read(const std::string& path, const FileTypes& types) {
    FileGeneral general;
    general.path = path;
    auto status = FileStatus::read(path);
    if (!status) {
        diskLog().debug("no resource values for {}", priv(path));
        return general;
    }
    // A folder's own blocks say nothing about what it holds: it has no size here.
    if (!status->isDirectory()) {
        general.allocatedBytes = status->allocatedBytes;
        general.logicalBytes = status->size;
    }
    general.modified = status->modified;
    // A birth time of exactly the epoch is a file system that kept none
    // (image layers, restored copies), not a file made in 1970.
    if (status->created && status->created->time_since_epoch().count() != 0) general.created = status->created;
    if (auto type = types.typeOfFile(path)) {
        general.typeIdentifier = type->identifier;
        if (!type->description.empty()) general.kind = type->description;
    }
    general.tags = fileTags(path);
    return general;
}

std::optional<FileGeneralRow> FileGeneral::sizeRow(const FileGeneral& general) {
    auto shown = general.allocatedBytes ? general.allocatedBytes : general.logicalBytes;
    if (!shown) return std::nullopt;
    const std::int64_t exact = general.logicalBytes ? *general.logicalBytes : *general.allocatedBytes;
    return FileGeneralRow{"Size", diskByteFormatter().string(std::max<std::int64_t>(0, *shown)),
                          groupedInteger(exact) + " bytes", FileGeneralRow::Shape::plain()};
}

FileGeneralRow FileGeneral::lastOpenedRow(const LastOpened& lastOpened, const FinderDateForms& forms) {
    switch (lastOpened.kind()) {
        case LastOpened::Kind::at: return dateRow("Last opened", *lastOpened.date(), forms);
        case LastOpened::Kind::never:
            return FileGeneralRow{"Last opened", "Never", std::nullopt, FileGeneralRow::Shape::plain()};
        case LastOpened::Kind::unmeasured: break;
    }
    return FileGeneralRow{"Last opened", "No record", std::nullopt, FileGeneralRow::Shape::plain()};
}

std::optional<std::string> FileGeneral::extensionText(const std::string& path) {
    std::string extension = pathExtension(path);
    if (extension.empty()) return std::nullopt;
    return lowercased(extension);
}

std::vector<FileGeneralRow> FileGeneral::rows(const FileGeneral& general, const LastOpened& lastOpened,
                                              const FileDetails& details, const FinderDateForms& forms) {
    std::vector<FileGeneralRow> rows;
    const std::string folder = deletingLastPathComponent(general.path);
    rows.push_back(FileGeneralRow{"Path", abbreviatingHome(folder), folder, FileGeneralRow::Shape::path(folder)});
    if (auto size = sizeRow(general)) rows.push_back(std::move(*size));
    if (general.modified) rows.push_back(dateRow("Modified", *general.modified, forms));
    if (general.created) rows.push_back(dateRow("Created", *general.created, forms));
    rows.push_back(lastOpenedRow(lastOpened, forms));
    for (auto& row : FileDetails::rows(details)) rows.push_back(std::move(row));
    return rows;
}

std::vector<FileGeneralRow> FileGeneral::moreRows(const FileGeneral& general, const FileDetails& details,
                                                  const FinderDateForms& forms) {
    std::vector<FileGeneralRow> rows;
    if (general.added && general.added != general.created && general.added != general.modified) {
        rows.push_back(dateRow("Added", *general.added, forms));
    }
    for (auto& row : FileDetails::moreRows(details)) rows.push_back(std::move(row));
    if (auto extension = extensionText(general.path)) {
        rows.push_back(FileGeneralRow{"Extension", *extension, std::nullopt, FileGeneralRow::Shape::badge()});
    }
    return rows;
}

}  // namespace vantry
