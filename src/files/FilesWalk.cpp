#include "files/FilesWalk.h"

#include "files/FilesWalkRecords.h"
#include "files/FilesWalkSpares.h"
#include "base/PathText.h"
#include "files/FileUse.h"
#include "platform/FreedBytes.h"
#include "files/FolderReader.h"
#include "files/PackageFolders.h"
#include "files/SizeWalk.h"
#include "platform/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/FolderDescent.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace vantry {

namespace {

// ---------------------------------------------------------------------------
// The `files` walk. Folders are listed by a pool of workers (the caller among
// them) while the caller commits their entries in the order a depth-first
// walk would meet them, so items, progress and stops read as one serial walk.
// Workers always take the waiting folder that walk meets first, so what is
// listed ahead of the commit is the stretch right after it: the caller never
// has to list folders alone while the workers wait on far-off ones, whatever
// the shape of the tree. A folder hands out its sub-folders before it reads
// the status of its other entries, so a deep chain goes down at the pace of
// the listings, not of the status reads, and idle workers read stretches of
// a large folder's entries, so a huge flat folder is not read by one alone.
// A listed folder keeps the names of its items in one string, which becomes
// the result's once its first item is committed: no path is made per item.

constexpr std::size_t kLookahead = 131'072;
constexpr std::size_t kCacheLine = 64;
std::atomic<std::size_t> lookaheadOverride{0};

std::size_t lookahead() {
    std::size_t entries = lookaheadOverride.load();
    return entries > 0 ? entries : kLookahead;
}

std::atomic<std::uint64_t> walkSerial{0};

using namespace filesWalk;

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

class FilesWalk {
public:
    FilesWalk(const std::string& root, const StopPredicate& stop)
        : root_(root), stop_(stop), relativeAt_(joinPath(root, "").size()) {}

    ~FilesWalk() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wakeAll();
        workers_.clear();  // joins
        if (rootFd_ >= 0) ::close(rootFd_);
    }

    InventoryResult run(DiskCategoryID category, int reportEvery, const InventoryProgress& progress);

private:
    bool stopRequested() {
        if (stopped_.load(std::memory_order_relaxed)) return true;
        if (stop_ && stop_()) {
            {
                std::lock_guard lock(mutex_);
                stopped_ = true;
            }
            wakeAll();
            return true;
        }
        return false;
    }

    // For the workers' loops over entries: the caller's predicate is asked
    // every 64 entries (it may take a lock every walker shares), the walk's
    // own flag at every one.
    bool stopPolled(std::size_t count) {
        return count % 64 == 0 ? stopRequested() : stopped_.load(std::memory_order_relaxed);
    }

    FolderReader open(const FolderNode& node, bool isRoot) const;
    // False when the folder could not be opened; either way the caller then
    // counts it out, under the lock it takes anyway (see listed()).
    bool list(FolderNode& node, bool isRoot);
    void shareStretches(std::size_t count, const std::function<void(std::size_t)>& read);
    void publish(const std::vector<FolderNode*>& children);
    // Under the lock, once `list` returned: the folder done, listed or not.
    void listed(FolderNode& node, bool read);
    // One stretch of a large folder or one waiting folder, done without the
    // lock; false when there was neither.
    bool takeWork(std::unique_lock<std::mutex>& lock);
    void work();
    bool waitFor(FolderNode& node);
    // Only from the caller's thread.
    void startWorkers(bool always = false);
    void wakeForWork() {
        workAdded_.notify_all();
        commitWakes_.notify_all();
    }
    void wakeAll() {
        wakeForWork();
        stretchesDone_.notify_all();
    }
    // Under the lock, once `node` is listed (or failed) and counted out.
    void wakeForListed(const FolderNode& node) {
        if (outstanding_ == 0) return wakeAll();
        if (&node == awaited_) commitWakes_.notify_all();
    }

    const std::string& root_;
    const StopPredicate& stop_;
    // The root stays open while the walk runs: a folder below it is opened by
    // its path from there, not resolved again from "/".
    int rootFd_ = -1;
    // Folders below the root open beneath it (no link followed, no mount
    // point crossed), so a listing hands out its sub-folders without reading
    // their status; where the kernel has no such open, each is read first
    // and checked again once opened.
    bool opensBeneath_ = false;
    const std::size_t relativeAt_;  // where a folder's path below the root begins

    // Read at every entry by every thread and written about once a walk: a
    // line of their own, or each lock taken below would pull it from every
    // core reading it.
    alignas(kCacheLine) std::atomic<bool> stopped_{false};
    std::atomic<bool> paused_{false};

    alignas(kCacheLine) std::mutex mutex_;
    // Each waits on its own, so a folder listed wakes the commit only when it
    // waits for that folder, and work handed out wakes only the threads that
    // may take it.
    std::condition_variable workAdded_;      // the workers: work, the end or a stop
    std::condition_variable commitWakes_;    // the caller: its folder, work or a stop
    std::condition_variable stretchesDone_;  // a large folder's lister: its last stretch
    const FolderNode* awaited_ = nullptr;    // the folder the commit waits for
    using PendingFolders = std::set<FolderNode*, WalkRankOrder>;
    PendingFolders pending_;  // folders to list, first met first
    std::vector<StretchJob*> jobs_;  // stretches of large folders being read, for idle workers to take
    std::size_t outstanding_ = 0;                   // folders made but not yet listed
    // Entries listed but not yet committed. Workers pause at the first mark
    // and go on once the committer has taken them down to the second, so a
    // walk holds little besides its result however large the tree.
    const std::size_t aheadAtMost_ = lookahead();
    const std::size_t aheadAgain_ = aheadAtMost_ / 2;
    std::size_t uncommitted_ = 0;
    std::size_t busyWorkers_ = 0;
    alignas(kCacheLine) std::atomic<int> unreadable_{0};
    FileUse::DeviceMemo devices_;
    SpareNodes spares_;
    const std::uint64_t serial_ = ++walkSerial;  // tells this walk's answers from an earlier walk's
    std::vector<std::jthread> workers_;
};

thread_local ListingScratch listingScratch;
thread_local DeviceAnswer lastDeviceAnswer;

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
    auto& published = listingScratch.published;
    auto& children = listingScratch.children;
    auto& unread = listingScratch.unread;
    folderStatus.clear();
    published.clear();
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
    spares_.take(children.size() + unread.size(), spares);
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
    publish(published);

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
        pending_.merge(arrivals);
        outstanding_ += children.size();
    }
    wakeForWork();
}

void FilesWalk::listed(FolderNode& node, bool read) {
    outstanding_--;
    if (read) {
        uncommitted_ += node.entries.size();
        if (uncommitted_ >= aheadAtMost_) paused_ = true;
    }
    // Its records are in place before the commit may see it done.
    node.state.store(FolderNode::State::done, std::memory_order_release);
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
    lock.unlock();
    taken = {};
    const bool read = list(*node, false);
    lock.lock();
    busyWorkers_--;
    // A listing that failed before any entry has nothing below it. Once this
    // is done, the committer may free the node at any moment.
    listed(*node, read);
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
        lock.lock();
        listed(node, read);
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
        // A large root's stretches may have started the workers.
        std::lock_guard lock(mutex_);
        listed(*rootNode, read);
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
        if (frame.folder == kNoFolder) frame.folder = items.addFolder(std::move(node.prefix), std::move(node.names));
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

}  // namespace

InventoryResult walkFiles(const std::string& root, const StopPredicate& stop, DiskCategoryID category,
                          int reportEvery, const InventoryProgress& progress) {
    return FilesWalk(root, stop).run(category, reportEvery, progress);
}

void setFilesWalkLookahead(std::size_t entries) { lookaheadOverride = entries; }

}  // namespace vantry
