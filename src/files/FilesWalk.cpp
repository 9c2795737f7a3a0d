#include "files/FilesWalk.h"

#include "base/PathText.h"
#include "files/FilesWalkPool.h"
#include "files/PackageFolders.h"
#include "files/SizeWalk.h"
#include "platform/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/FolderDescent.h"
#include "platform/FreedBytes.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace vantry {

namespace filesWalk {

namespace {

constexpr std::size_t kLookahead = 131'072;
std::atomic<std::size_t> lookaheadOverride{0};

// The allocated size of a package, on the calling thread: a walk worker is
// already one of many.
std::optional<std::int64_t> packageBytes(const std::string& path, const StopPredicate& stop) {
    SizeWalk::Options options;
    options.stop = stop;
    options.width = 1;
    auto outcome = SizeWalk::run({path}, options).front();
    if (outcome.error != 0) return std::nullopt;
    return outcome.totals.bytes;
}

// A folder's path and names for the result. A small one is copied here, at
// its size, and its room stays with the node for the listing that fills it
// next: a worker then allocates nothing for it, under an arena lock the
// workers share. A large one is handed over as it is.
std::string keptText(FolderNode& node) {
    if (node.text.size() > kTextCopiedAtMost) return std::move(node.text);
    std::string copy;
    copy.reserve(node.text.size());
    copy.append(node.text);
    return copy;
}

thread_local ListingScratch listingScratch;
thread_local DeviceAnswer lastDeviceAnswer;

}  // namespace

std::size_t walkLookahead() {
    std::size_t entries = lookaheadOverride.load();
    return entries > 0 ? entries : kLookahead;
}

std::uint64_t nextWalkSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

FolderReader FilesWalk::open(const FolderNode& node, bool isRoot) const {
    // The root may be a link to the folder meant; nothing below it is followed.
    if (isRoot) return FolderReader(node.path, true);
    if (node.opensBeneath) return FolderReader(rootFd_, node.path.c_str() + relativeAt_);
    if (rootFd_ >= 0 && node.path.size() - relativeAt_ <= FolderDescent::kLongestPiece) {
        return FolderReader(rootFd_, node.path.c_str() + relativeAt_, node.device, node.inode);
    }
    return FolderReader(node.path, node.device, node.inode);
}

bool FilesWalk::list(FolderNode& node, bool isRoot) {
    auto& published = listingScratch.published;
    published.clear();
    FolderReader reader = open(node, isRoot);
    if (!reader.isOpen()) {
        // A mount point met beneath the root is another file system, left
        // out as one whose status said so.
        const bool mountPoint = node.opensBeneath && reader.error() == EXDEV;
        if (!(isRoot && reader.error() == ENOENT) && !mountPoint) unreadable_++;
        return false;
    }
    // Before any sub-folder is handed out.
    if (isRoot) {
        rootFd_ = ::fcntl(reader.fd(), F_DUPFD_CLOEXEC, 0);
        opensBeneath_ = rootFd_ >= 0 && FolderReader::opensBeneath(rootFd_);
    }
    // The names first, in listing order; references, so the workers reading
    // stretches below reach this thread's scratch, not their own.
    std::string& listedNames = listingScratch.names;
    std::vector<ListingScratch::Listed>& listed = listingScratch.listed;
    listedNames.clear();
    listed.clear();
    while (const auto* entry = reader.next()) {
        if (stopPolled(listed.size())) {
            node.interrupted = true;
            break;
        }
        if (entry->d_type == DT_LNK) continue;
        const std::size_t length = std::strlen(entry->d_name);
        listed.push_back({static_cast<std::uint32_t>(listedNames.size()), static_cast<std::uint16_t>(length),
                          entry->d_type});
        listedNames.append(entry->d_name, length);
        listedNames.push_back('\0');
    }
    if (reader.failed()) unreadable_++;
    auto nameOf = [&](std::size_t index) { return listedNames.data() + listed[index].nameOffset; };

    // One record per listed entry: an item (bytes above 0), a folder to
    // descend into (a child) or nothing; kept in place once read, in the
    // room a spare folder brought.
    std::vector<Pending> records = std::move(node.entries);
    records.clear();
    // Room kept a little larger than asked, so the spare this node becomes
    // fits the next folder too, rather than being grown for it.
    if (!node.interrupted && records.capacity() < listed.size() && listed.size() <= SpareNodes::kRecordsEach) {
        records.reserve(std::min((listed.size() + 15) / 16 * 16, SpareNodes::kRecordsEach));
    }
    records.resize(node.interrupted ? 0 : listed.size());
    // Without a status, the child opens beneath the root.
    auto makeChild = [&](std::size_t index, const FileStatus* status, std::unique_ptr<FolderNode> child) {
        // A spare's path is filled in its own room.
        if (!child) child = std::make_unique<FolderNode>(std::string());
        assignJoinedPath(child->path, node.path, nameOf(index));
        child->device = status ? status->device : 0;
        child->inode = status ? status->inode : 0;
        child->opensBeneath = status == nullptr;
        child->rank = node.rank;
        child->rank.push_back(static_cast<std::uint32_t>(index));
        return child;
    };

    // The sub-folders first, handed to the workers before anything else is
    // read. A package's status is kept for its record; so is each one's
    // where folders cannot open beneath the root (mount points).
    auto& folderStatus = listingScratch.folderStatus;  // in listing order
    auto& children = listingScratch.children;
    auto& unread = listingScratch.unread;
    folderStatus.clear();
    children.clear();
    unread.clear();
    // Below the root, this folder's path from there, and the slash after it.
    const std::size_t relativeLength = isRoot ? 0 : node.path.size() - relativeAt_ + 1;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (listed[index].type != DT_DIR) continue;
        if (opensBeneath_ && relativeLength + listed[index].nameLength <= FolderDescent::kLongestPiece &&
            !PackageFolders::isPackageName(nameOf(index))) {
            unread.push_back(static_cast<std::uint32_t>(index));
            continue;
        }
        auto status = FileStatus::readAt(reader.fd(), nameOf(index));
        if (!status) continue;  // counted when its record is read
        const bool child = status->isDirectory() && !status->isMountRoot &&
                           !PackageFolders::isPackageName(nameOf(index));
        (child ? children : folderStatus).emplace_back(static_cast<std::uint32_t>(index), *status);
    }
    auto& spares = listingScratch.spares;
    // A few at a time: the spares' lock is not taken at every listing.
    if (const std::size_t wanted = children.size() + unread.size(); spares.size() < wanted) {
        spares_.take(std::max<std::size_t>(wanted - spares.size(), 16), spares);
    }
    auto handOut = [&](std::size_t index, const FileStatus* status) {
        std::unique_ptr<FolderNode> spare;
        if (!spares.empty()) {
            spare = std::move(spares.back());
            spares.pop_back();
        }
        records[index].child = makeChild(index, status, std::move(spare));
        published.push_back(records[index].child.get());
    };
    for (const auto& [index, status] : children) handOut(index, &status);
    for (const std::uint32_t index : unread) handOut(index, nullptr);
    // A small folder's sub-folders go out with it, under the lock its end
    // takes anyway: a lock taken once a folder, not twice, where folders are
    // many and small. A large one's go out before its status reads.
    constexpr std::size_t kSmallFolder = 256;
    if (records.size() > kSmallFolder) {
        publish(published);
        published.clear();
    }

    // Then every other record, a stretch at a time; idle workers take
    // stretches of a large folder too, so a huge flat folder is read by all.
    constexpr std::size_t kStretch = 1024;
    // One entry's record from its status.
    auto keepEntry = [&](Pending& record, std::size_t index, const char* name, const FileStatus& status,
                         DeviceAnswer& deviceAnswer) {
        std::int64_t bytes = 0;
        if (status.isRegular()) {
            bytes = status.allocatedBytes.value_or(status.size);
            if (bytes < 1) return;
            record.length = status.size;
        } else if (status.isDirectory()) {
            if (status.isMountRoot) return;  // another file system: not ours to inventory
            if (!PackageFolders::isPackageName(name)) {
                // A folder the listing did not type: handed out now.
                record.child = makeChild(index, &status, nullptr);
                publish({record.child.get()});
                return;
            }
            auto measured = packageBytes(joinPath(node.path, name), [this] { return stopRequested(); });
            if (!measured || *measured < 1) return;
            bytes = *measured;
        } else {
            return;
        }
        record.keep(status, bytes,
                    FileUse::fromTimes(status.accessed, status.modified,
                                       deviceAnswer.ask(serial_, devices_, status.device, node.path, name)));
    };
    auto readStretch = [&](std::size_t stretch) {
        // The thread's own memo, looked up once a stretch rather than per entry.
        DeviceAnswer& deviceAnswer = lastDeviceAnswer;
        const std::size_t end = std::min(records.size(), (stretch + 1) * kStretch);
        for (std::size_t index = stretch * kStretch; index < end; ++index) {
            Pending& record = records[index];
            if (record.child) continue;
            if (stopPolled(index)) return;
            const char* name = nameOf(index);
            auto known = std::lower_bound(folderStatus.begin(), folderStatus.end(), index,
                                          [](const auto& entry, std::size_t at) { return entry.first < at; });
            if (known != folderStatus.end() && known->first == index) {
                keepEntry(record, index, name, known->second, deviceAnswer);
                continue;
            }
            // Made only here: a status built empty first would be cleared
            // for nothing at every entry.
            const auto read = FileStatus::readAt(reader.fd(), name);
            if (!read) {
                unreadable_++;
                continue;
            }
            keepEntry(record, index, name, *read, deviceAnswer);
        }
    };
    const std::size_t stretches = (records.size() + kStretch - 1) / kStretch;
    if (stretches > 1) {
        // The root is listed before the workers start.
        if (isRoot) startWorkers(true);
        shareStretches(stretches, readStretch);
    } else if (stretches == 1) {
        readStretch(0);
    }
    if (stopRequested()) node.interrupted = true;

    node.entries = std::move(records);
    keepListed(node, listingScratch);
    listingScratch.trim();
    return true;
}

// Runs `read` over stretches 0..count-1 here and on the workers that have
// nothing else to do; returns once every stretch is read.
void FilesWalk::shareStretches(std::size_t count, const std::function<void(std::size_t)>& read) {
    StretchJob job{&read, count};
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(&job);
    }
    wakeForWork();
    for (std::size_t stretch; (stretch = job.next++) < count;) {
        read(stretch);
        std::lock_guard lock(mutex_);
        job.finished++;
    }
    std::unique_lock lock(mutex_);
    std::erase(jobs_, &job);
    stretchesDone_.wait(lock, [&] { return job.finished == count; });
}

void FilesWalk::publish(const std::vector<FolderNode*>& children) {
    if (children.empty()) return;
    // The queue's nodes are made before the lock and spliced in under it: an
    // allocation under it could wait on the allocator's lock, and stall the pool.
    PendingFolders arrivals(children.begin(), children.end());
    {
        std::lock_guard lock(mutex_);
        place(arrivals);
    }
    wakeForWork();
}

void FilesWalk::place(PendingFolders& arrivals) {
    outstanding_ += arrivals.size();
    // A folder's sub-folders mostly go first: it was the first waiting when
    // taken, and what waited then or came since follows its whole subtree.
    // So each is tried there, then after the last one placed, before the
    // order is searched.
    for (auto at = pending_.begin(); !arrivals.empty();) {
        at = std::next(pending_.insert(at, arrivals.extract(arrivals.begin())));
    }
}

PendingFolders FilesWalk::keptBack() {
    auto& kept = listingScratch.published;
    PendingFolders arrivals(kept.begin(), kept.end());
    kept.clear();
    return arrivals;
}

void FilesWalk::listed(FolderNode& node, bool read, PendingFolders& keptBack) {
    // Its sub-folders are counted in before it is counted out.
    const bool handedOut = !keptBack.empty();
    if (handedOut) place(keptBack);
    outstanding_--;
    if (read) {
        uncommitted_ += node.entries.size();
        if (uncommitted_ >= aheadAtMost_) paused_ = true;
    }
    // Its records are in place before the commit may see it done.
    node.state.store(FolderNode::State::done, std::memory_order_release);
    if (handedOut) wakeForWork();
    wakeForListed(node);
}

bool FilesWalk::takeWork(std::unique_lock<std::mutex>& lock) {
    // A stretch of a large folder first: its folder is being listed now,
    // and may be the one the commit waits for. The lookahead does not hold
    // these back.
    while (!jobs_.empty()) {
        StretchJob* job = jobs_.back();
        const std::size_t stretch = job->next++;
        if (stretch >= job->count) {
            std::erase(jobs_, job);
            continue;
        }
        lock.unlock();
        (*job->read)(stretch);
        lock.lock();
        if (++job->finished == job->count) stretchesDone_.notify_all();
        return true;
    }
    if (pending_.empty() || paused_) return false;
    // Its queue node is freed once the lock is let go.
    auto taken = pending_.extract(pending_.begin());
    FolderNode* node = taken.value();
    node->state = FolderNode::State::running;
    busyWorkers_++;
    while (node) {
        lock.unlock();
        taken = {};
        const bool read = list(*node, false);
        PendingFolders kept = keptBack();
        // Its first sub-folder is among the first waiting now: listed next
        // here rather than queued and taken again, unless the walk pauses.
        FolderNode* next = nullptr;
        if (!kept.empty() && !paused_.load(std::memory_order_relaxed) && !stopped_.load(std::memory_order_relaxed)) {
            taken = kept.extract(kept.begin());
            next = taken.value();
            next->state = FolderNode::State::running;
        }
        lock.lock();
        if (next) outstanding_++;
        // A listing that failed before any entry has nothing below it. Once
        // this is done, the committer may free the node at any moment.
        listed(*node, read, kept);
        node = next;
    }
    busyWorkers_--;
    // A stopped commit waits for the last busy worker.
    if (stopped_ && busyWorkers_ == 0) commitWakes_.notify_all();
    return true;
}

void FilesWalk::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workAdded_.wait(lock, [&] {
            return stopped_ || outstanding_ == 0 || !jobs_.empty() || (!pending_.empty() && !paused_);
        });
        if (stopped_ || outstanding_ == 0) break;
        takeWork(lock);
    }
}

// Waits until the folder is listed, listing it here when no worker has begun
// it. False when the walk stopped before the folder was listed.
bool FilesWalk::waitFor(FolderNode& node) {
    // Mostly listed long before the commit reaches it: no lock then.
    if (node.state.load(std::memory_order_acquire) == FolderNode::State::done) return true;
    std::unique_lock lock(mutex_);
    if (node.state == FolderNode::State::pending && !stopped_) {
        node.state = FolderNode::State::running;
        // Out of the queue too: the node is freed once committed, and a
        // worker must never take it afterwards.
        auto taken = pending_.extract(&node);
        lock.unlock();
        taken = {};
        const bool read = list(node, false);
        PendingFolders kept = keptBack();
        lock.lock();
        listed(node, read, kept);
        return true;
    }
    awaited_ = &node;
    // While a worker lists it, the caller lists what comes after it rather
    // than idle: it is one of the pool, which has a thread per core.
    while (node.state != FolderNode::State::done && !stopped_) {
        if (takeWork(lock)) continue;
        commitWakes_.wait(lock, [&] {
            return node.state == FolderNode::State::done || stopped_ || !jobs_.empty() ||
                   (!pending_.empty() && !paused_);
        });
    }
    commitWakes_.wait(lock, [&] {
        return node.state == FolderNode::State::done ||
               (stopped_ && node.state == FolderNode::State::pending) || (stopped_ && busyWorkers_ == 0);
    });
    awaited_ = nullptr;
    return node.state == FolderNode::State::done;
}

void FilesWalk::startWorkers(bool always) {
    if (!workers_.empty()) return;
    std::size_t width = std::min<std::size_t>(usableCores(), 16);
    std::size_t pending;
    {
        std::lock_guard lock(mutex_);
        pending = pending_.size();
    }
    // The caller lists too; a root without sub-folders needs no helpers
    // unless it is large enough to share.
    std::size_t helpers = (always || pending > 0) && width > 1 ? width - 1 : 0;
    for (std::size_t index = 0; index < helpers; ++index) workers_.emplace_back([this] { work(); });
}

InventoryResult FilesWalk::run(DiskCategoryID category, int reportEvery, const InventoryProgress& progress) {
    InventoryResult result;
    auto rootNode = std::make_unique<FolderNode>(root_);
    rootNode->state = FolderNode::State::running;
    outstanding_ = 1;
    const bool read = !stopRequested() && list(*rootNode, true);
    {
        PendingFolders kept = read ? keptBack() : PendingFolders();
        // A large root's stretches may have started the workers.
        std::lock_guard lock(mutex_);
        listed(*rootNode, read, kept);
    }
    startWorkers();

    constexpr std::uint32_t kNoFolder = ~0u;
    struct Frame {
        FolderNode* node;
        std::size_t next;
        std::uint32_t folder;  // the node's index in the result, once it has an item there
    };
    std::vector<Frame> frames{{rootNode.get(), 0, kNoFolder}};
    InventoryItems& items = result.items;
    SharedNames sharedNames;
    // Entries committed since the workers were last told.
    std::size_t committed = 0;
    auto release = [&] {
        std::lock_guard lock(mutex_);
        uncommitted_ -= std::min(uncommitted_, committed);
        committed = 0;
        if (paused_ && uncommitted_ <= aheadAgain_) {
            paused_ = false;
            workAdded_.notify_all();
        }
    };
    bool ended = false;
    while (!frames.empty() && !ended) {
        Frame& frame = frames.back();
        FolderNode& node = *frame.node;
        if (frame.next >= node.entries.size()) {
            if (node.interrupted) ended = true;
            frames.pop_back();
            // Committed in full: the folder's records are no longer needed.
            if (frames.empty()) {
                rootNode.reset();
            } else {
                Frame& parent = frames.back();
                spares_.retire(std::move(parent.node->entries[parent.next - 1].child));
            }
            continue;
        }
        Pending& entry = node.entries[frame.next++];
        if (++committed == 1024) release();
        if (entry.child) {
            if (paused_.load(std::memory_order_relaxed)) release();
            if (!waitFor(*entry.child)) {
                ended = true;
                break;
            }
            frames.push_back({entry.child.get(), 0, kNoFolder});
            continue;
        }
        if (stopRequested()) {
            ended = true;
            break;
        }
        if (frame.folder == kNoFolder) frame.folder = items.addFolder(keptText(node), node.namesAt);
        // Every name carries its file's own size; the running total holds the data once.
        items.add(frame.folder, entry.nameOffset, entry.nameLength, entry.bytes, entry.createdDate(),
                  entry.lastOpened(), category, false, entry.identity(), entry.keptLength(), entry.otherNames);
        result.bytesSeen += sharedNames.counted(entry.device, entry.inode, entry.otherNames > 0, entry.bytes);
        if (progress && items.size() % static_cast<std::size_t>(reportEvery) == 0) {
            progress(items.path(items.size() - 1), result.bytesSeen, static_cast<int>(items.size()));
        }
    }
    {
        std::lock_guard lock(mutex_);
        if (ended) stopped_ = true;
    }
    wakeAll();
    workers_.clear();
    // What this thread kept of them goes too (the workers' went with them).
    listingScratch.spares.clear();
    spares_.release();
    // The listing records were made on the workers and freed here; give
    // their pages back rather than leave them idle in the workers' arenas.
    // A small walk leaves too little behind to be worth the trim.
    if (items.size() >= 10'000) ::malloc_trim(0);
    result.unreadableLocations = unreadable_.load();
    if (progress) progress(root_, result.bytesSeen, static_cast<int>(items.size()));
    // A stopped walk attaches no last use.
    if (ended || stopRequested()) items.forgetLastUse();
    return result;
}

}  // namespace filesWalk

InventoryResult walkFiles(const std::string& root, const StopPredicate& stop, DiskCategoryID category,
                          int reportEvery, const InventoryProgress& progress) {
    return filesWalk::FilesWalk(root, stop).run(category, reportEvery, progress);
}

void setFilesWalkLookahead(std::size_t entries) { filesWalk::lookaheadOverride = entries; }

}  // namespace vantry
