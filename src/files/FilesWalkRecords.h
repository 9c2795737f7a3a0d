#pragma once

// What the `files` walk holds of a listed folder until it commits it; only
// files/FilesWalk.cpp uses these.
#include "base/Dates.h"
#include "files/FileUse.h"
#include "platform/FileIdentity.h"
#include "platform/FileStatus.h"
#include "model/LastOpened.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry::filesWalk {

struct FolderNode;

// An item or a sub-folder of a listed folder, in listing order; small,
// since a walk may hold many of these before it commits them.
struct Pending {
    std::unique_ptr<FolderNode> child;  // a folder to descend into; else an item
    std::int64_t bytes = 0;
    Date::rep created = 0;
    Date::rep opened = 0;
    // What the item was when listed, so a removal can prove it still is.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    Date::rep modified = 0;
    // Of a regular file, what the duplicate search groups by; -1 for none. Not
    // an optional: its flag would round the record up by a whole word.
    std::int64_t length = -1;
    std::uint32_t nameOffset = 0;
    std::uint16_t nameLength = 0;
    bool hasCreated = false;
    bool isFolder = false;
    LastOpened::Kind openedKind = LastOpened::Kind::unmeasured;
    // Of a regular file, the names its data has besides this one.
    std::uint32_t otherNames = 0;

    // An item of `itemBytes`, as its status and last use describe it.
    void keep(const FileStatus& status, std::int64_t itemBytes, const std::optional<FileUse>& use);

    std::optional<std::int64_t> keptLength() const {
        return length >= 0 ? std::optional<std::int64_t>(length) : std::nullopt;
    }

    FileIdentity identity() const {
        FileIdentity seen;
        seen.device = static_cast<std::int64_t>(device);
        seen.inode = inode;
        seen.modified = Date(Date::duration(modified));
        seen.isDirectory = isFolder;
        return seen;
    }

    std::optional<Date> createdDate() const {
        return hasCreated ? std::optional<Date>(Date(Date::duration(created))) : std::nullopt;
    }
    LastOpened lastOpened() const {
        switch (openedKind) {
            case LastOpened::Kind::at: return LastOpened::at(Date(Date::duration(opened)));
            case LastOpened::Kind::never: return LastOpened::never();
            case LastOpened::Kind::unmeasured: break;
        }
        return LastOpened::unmeasured();
    }
};
static_assert(sizeof(Pending) == 80);

struct FolderNode {
    enum class State { pending, running, done };

    explicit FolderNode(std::string folderPath) : path(std::move(folderPath)) {}

    std::string path;
    // The listing positions from the root down to this folder: compared in
    // order, they rank folders as the depth-first walk meets them.
    std::vector<std::uint32_t> rank;
    // The folder as its parent's listing saw it (the root has none), unless
    // it is opened beneath the walk's root, which needs no status first.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool opensBeneath = false;
    // Once it has items, its path with the final slash and then their names,
    // one after another from `namesAt`.
    std::string text;
    std::size_t namesAt = 0;
    std::vector<Pending> entries;   // in listing order
    // Set under the walk's mutex; read without it only to see it done.
    std::atomic<State> state = State::pending;
    bool interrupted = false;       // the listing ended at a stop
};

// Earlier in the depth-first walk first.
struct WalkRankOrder {
    bool operator()(const FolderNode* a, const FolderNode* b) const {
        return std::lexicographical_compare(a->rank.begin(), a->rank.end(), b->rank.begin(), b->rank.end());
    }
};

// A large folder's entries read a stretch at a time by whichever thread is free.
struct StretchJob {
    const std::function<void(std::size_t)>* read;
    std::size_t count;
    std::atomic<std::size_t> next{0};
    std::size_t finished = 0;  // guarded by the walk's mutex
};

// What a listing gathers before it keeps it, reused by the thread for every
// folder it lists (a thread lists one folder at a time).
struct ListingScratch {
    struct Listed {
        std::uint32_t nameOffset;
        std::uint16_t nameLength;
        unsigned char type;
    };
    std::string names;
    std::vector<Listed> listed;
    // By listing position, the status of sub-folders kept as records and of
    // those to descend into; those handed out, and the spares they fill.
    std::vector<std::pair<std::uint32_t, FileStatus>> folderStatus;
    std::vector<std::pair<std::uint32_t, FileStatus>> children;
    std::vector<std::uint32_t> unread;  // sub-folders to open beneath the root, by listing position
    std::vector<FolderNode*> published;
    std::vector<std::unique_ptr<FolderNode>> spares;

    // A huge folder's scratch is not kept for the rest of the thread's life.
    void trim() {
        constexpr std::size_t kKept = 64 * 1024;
        if (names.capacity() > kKept) std::string().swap(names);
        if (listed.capacity() * sizeof(Listed) > kKept) std::vector<Listed>().swap(listed);
        if (folderStatus.capacity() * sizeof(folderStatus[0]) > kKept) decltype(folderStatus)().swap(folderStatus);
        if (children.capacity() * sizeof(children[0]) > kKept) decltype(children)().swap(children);
        if (unread.capacity() * sizeof(unread[0]) > kKept) std::vector<std::uint32_t>().swap(unread);
        if (published.capacity() * sizeof(published[0]) > kKept) std::vector<FolderNode*>().swap(published);
    }
};

// A folder's text up to this long is copied into the result and its room,
// a little larger than it needs, kept for the next listing; a longer one is
// made at its size and handed over.
inline constexpr std::size_t kTextCopiedAtMost = 4096;

// Once `node.entries` holds a record per entry of `listing`: keeps only the
// items (bytes above 0) and sub-folders, in listing order, with the folder's
// path as the result's items begin and then the items' names in `node.text`,
// one string sized once: the commit, which every item passes through, makes
// no path or name for them, only the folder's one text for the result.
void keepListed(FolderNode& node, const ListingScratch& listing);

// A thread's last answer to "does this device keep access times?" in a walk.
struct DeviceAnswer {
    std::uint64_t walk = 0;  // no walk has serial 0
    std::uint64_t device = 0;
    std::optional<bool> recorded;

    // For the entry `name` of `folder`, by the walk's memo; asked again only
    // for another walk or device, so the files of a folder after its first
    // neither lock the memo nor make a path.
    std::optional<bool> ask(std::uint64_t walkSerial, FileUse::DeviceMemo& memo, std::uint64_t onDevice,
                            const std::string& folder, const char* name);
};

}  // namespace vantry::filesWalk
