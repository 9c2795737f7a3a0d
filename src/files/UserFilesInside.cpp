#include "files/UserFilesInside.h"

#include "base/CountWording.h"
#include "files/CleanFileKind.h"
#include "files/FolderReader.h"
#include "platform/FileStatus.h"

#include <dirent.h>

namespace vantry::UserFilesInside {

bool isUserKind(std::string_view name) {
    switch (cleanFileKindOfName(name)) {
        case CleanFileKind::document:
        case CleanFileKind::design:
        case CleanFileKind::photo:
        case CleanFileKind::video:
        case CleanFileKind::audio: return true;
        default: return false;
    }
}

std::vector<std::string> of(const std::string& folder) {
    std::vector<std::string> found;
    FolderReader reader(folder, false);
    if (!reader.isOpen()) return found;
    const auto own = FileStatus::readOpen(reader.fd());
    if (!own) return found;
    while (const struct dirent* entry = reader.next()) {
        if (!isUserKind(entry->d_name) || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)) continue;
        // A file mounted over an entry is not the folder's: no removal of it takes it.
        const auto status = FileStatus::readAt(reader.fd(), entry->d_name);
        if (!status || !status->isRegular() || status->isMountRoot || status->device != own->device) continue;
        found.emplace_back(entry->d_name);
    }
    return found;
}

std::string sentence(std::int64_t count) { return formatCountMessage(kSentence, count); }

}  // namespace vantry::UserFilesInside
