/*
 * Packs what a listing learned about a folder into compact records. Pending::keep fills one record
 * from an entry's status and last use; keepListed then squeezes the finished records in place and
 * gathers the items' names into one string. DeviceAnswer::ask remembers a single device's answer
 * between calls.
 */
#include "files/FilesWalkRecords.h"

#include "base/PathText.h"

#include <sys/sysmacros.h>

namespace vantry::filesWalk {

// Expects a fresh record: flags and dates are only ever set here, not cleared, and the length,
// name and child are left alone.
void Pending::keep(const FileStatus& status, std::int64_t itemBytes, const std::optional<FileUse>& use) {
    bytes = itemBytes;
    // The status packs major and minor apart; an identity holds st_dev.
    device = ::makedev(static_cast<unsigned>(status.device >> 32), static_cast<unsigned>(status.device & 0xffffffffu));
    inode = status.inode;
    modified = status.modified.time_since_epoch().count();
    isFolder = status.isDirectory();
    // A file with three links has two other names.
    otherNames = status.isRegular() && status.linkCount > 1 ? static_cast<std::uint32_t>(status.linkCount - 1) : 0;
    if (status.created) {
        hasCreated = true;
        created = status.created->time_since_epoch().count();
    }
    if (use) {
        openedKind = use->lastOpened.kind();
        if (auto date = use->lastOpened.date()) opened = date->time_since_epoch().count();
    }
}

void keepListed(FolderNode& node, const ListingScratch& listing) {
    std::vector<Pending>& records = node.entries;
    const auto& listed = listing.listed;
    std::size_t namesLength = 0;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (!records[index].child && records[index].bytes >= 1) namesLength += listed[index].nameLength;
    }
    // The folder's path and its items' names in one block, sized once.
    if (namesLength > 0) {
        const std::size_t length = node.path.size() + 1 + namesLength;
        // Short texts round up to a multiple of 128, so 130 reserves 256.
        node.text.reserve(length <= kTextCopiedAtMost ? (length + 127) / 128 * 128 : length);
        assignJoinedPath(node.text, node.path, "");
    }
    node.namesAt = node.text.size();
    std::size_t kept = 0;
    for (std::size_t index = 0; index < records.size(); ++index) {
        Pending& record = records[index];
        if (!record.child && record.bytes < 1) continue;
        if (!record.child) {
            // Offsets count from namesAt: after a first name of 5 bytes, the next starts at 5.
            record.nameOffset = static_cast<std::uint32_t>(node.text.size() - node.namesAt);
            record.nameLength = listed[index].nameLength;
            node.text.append(listing.names.data() + listed[index].nameOffset, listed[index].nameLength);
        }
        // `kept` never passes `index`, so no unread record is overwritten, and `listed` still
        // matches by `index`.
        if (kept != index) records[kept] = std::move(record);
        ++kept;
    }
    records.resize(kept);
}

std::optional<bool> DeviceAnswer::ask(std::uint64_t walkSerial, FileUse::DeviceMemo& memo, std::uint64_t onDevice,
                                      const std::string& folder, const char* name) {
    // An empty answer is remembered too, since walk and device are the key.
    if (walk != walkSerial || device != onDevice) {
        walk = walkSerial;
        device = onDevice;
        recorded = memo.accessTimesRecorded(onDevice, joinPath(folder, name));
    }
    return recorded;
}

}  // namespace vantry::filesWalk
