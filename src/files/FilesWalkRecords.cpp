#include "files/FilesWalkRecords.h"

#include "base/PathText.h"

#include <sys/sysmacros.h>

namespace vantry::filesWalk {

void Pending::keep(const FileStatus& status, std::int64_t itemBytes, const std::optional<FileUse>& use) {
    bytes = itemBytes;
    // The status packs major and minor apart; an identity holds st_dev.
    device = ::makedev(static_cast<unsigned>(status.device >> 32), static_cast<unsigned>(status.device & 0xffffffffu));
    inode = status.inode;
    modified = status.modified.time_since_epoch().count();
    isFolder = status.isDirectory();
    if (status.created) {
        hasCreated = true;
        created = status.created->time_since_epoch().count();
    }
    if (use) {
        openedKind = use->lastOpened.kind();
        if (auto date = use->lastOpened.date()) opened = date->time_since_epoch().count();
    }
}

std::optional<bool> DeviceAnswer::ask(std::uint64_t walkSerial, FileUse::DeviceMemo& memo, std::uint64_t onDevice,
                                      const std::string& folder, const char* name) {
    if (walk != walkSerial || device != onDevice) {
        walk = walkSerial;
        device = onDevice;
        recorded = memo.accessTimesRecorded(onDevice, joinPath(folder, name));
    }
    return recorded;
}

}  // namespace vantry::filesWalk
