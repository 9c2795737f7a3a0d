#pragma once

// The `files` walk's pool of listing workers and its commit; only
// files/FilesWalk.cpp uses it.
#include "base/PathText.h"
#include "files/InventoryResult.h"
#include "files/FilesWalkRecords.h"
#include "files/FilesWalkSpares.h"
#include "files/FileUse.h"
#include "files/FolderReader.h"
#include "model/DiskCategoryID.h"
#include "platform/ContendedLock.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vantry::filesWalk {

// Entries listed ahead of the commit at most, unless a test set fewer.
std::size_t walkLookahead();
// Tells one walk's answers from an earlier walk's; never 0.
std::uint64_t nextWalkSerial();

using PendingFolders = std::set<FolderNode*, WalkRankOrder>;

inline constexpr std::size_t kCacheLine = 64;

// The `files` walk. Folders are listed by a pool of workers (the caller among
// them) while the caller commits their entries in the order a depth-first
// walk would meet them, so items, progress and stops read as one serial walk.
// Workers always take the waiting folder that walk meets first, so what is
// listed ahead of the commit is the stretch right after it: the caller never
// has to list folders alone while the workers wait on far-off ones, whatever
// the shape of the tree. A large folder hands out its sub-folders before it
// reads the status of its other entries, so a deep chain goes down at the
// pace of the listings, not of the status reads, and idle workers read
// stretches of its entries, so a huge flat folder is not read by one alone;
// a small one hands them out as it is done, under the one lock that takes.
// A listed folder keeps the names of its items in one string, which becomes
// the result's once its first item is committed: no path is made per item.
class FilesWalk {
public:
    FilesWalk(const std::string& root, const StopPredicate& stop)
        : root_(root), stop_(stop), relativeAt_(joinPath(root, "").size()) {
        spinWhenContended(mutex_);
    }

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
    // Under the lock: queues folders and counts them in.
    void place(PendingFolders& arrivals);
    // Under the lock, once `list` returned on this thread: the folder done,
    // listed or not, with the sub-folders its listing kept back (`keptBack`,
    // made before the lock).
    void listed(FolderNode& node, bool read, PendingFolders& keptBack);
    static PendingFolders keptBack();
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

    // Taken once a folder by every worker, and held for a moment each time.
    alignas(kCacheLine) std::mutex mutex_;
    // Each waits on its own, so a folder listed wakes the commit only when it
    // waits for that folder, and work handed out wakes only the threads that
    // may take it.
    std::condition_variable workAdded_;      // the workers: work, the end or a stop
    std::condition_variable commitWakes_;    // the caller: its folder, work or a stop
    std::condition_variable stretchesDone_;  // a large folder's lister: its last stretch
    const FolderNode* awaited_ = nullptr;    // the folder the commit waits for
    PendingFolders pending_;  // folders to list, first met first
    std::vector<StretchJob*> jobs_;  // stretches of large folders being read, for idle workers to take
    std::size_t outstanding_ = 0;                   // folders made but not yet listed
    // Entries listed but not yet committed. Workers pause at the first mark
    // and go on once the committer has taken them down to the second, so a
    // walk holds little besides its result however large the tree.
    const std::size_t aheadAtMost_ = walkLookahead();
    const std::size_t aheadAgain_ = aheadAtMost_ / 2;
    std::size_t uncommitted_ = 0;
    std::size_t busyWorkers_ = 0;
    alignas(kCacheLine) std::atomic<int> unreadable_{0};
    FileUse::DeviceMemo devices_;
    SpareNodes spares_;
    const std::uint64_t serial_ = nextWalkSerial();  // tells this walk's answers from an earlier walk's
    std::vector<std::jthread> workers_;
};


}  // namespace vantry::filesWalk
