/*
 * Lists one folder without walking it, and measures the sub-folders of unknown size on a
 * background thread. list() fills in the sizes that the shared FolderSizeCache holds and leaves
 * the others absent; sizes() picks out just those entries and gives them to SizeWalk. The walk's
 * callbacks collect results in one Batch under its mutex, and the throttle decides when a batch
 * moves on to the FolderSizeStream. The caller drains that stream with next() until it returns
 * nothing.
 */
#include "files/FolderListing.h"

#include "base/PathText.h"
#include "files/InventoryResult.h"
#include "files/PackageFolders.h"
#include "files/FileUse.h"
#include "platform/FolderDescent.h"
#include "files/FolderReader.h"
#include "files/FolderSizeCache.h"
#include "files/ReportThrottle.h"
#include "files/SizeWalk.h"
#include "platform/AreaLogs.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/UptimeClock.h"

namespace vantry {

namespace {

// What one sizing run shares between its workers.
struct Batch {
    std::mutex mutex;
    FolderListing::Update pending;
    ReportThrottle throttle;

    // The caller holds `mutex`. Swapping with a fresh update empties the pending sizes and blocked
    // paths, so a result is handed out once; `remaining` is copied and stays, as it is a running
    // count.
    FolderListing::Update take() {
        FolderListing::Update update;
        update.sizes.swap(pending.sizes);
        update.blocked.swap(pending.blocked);
        update.remaining = pending.remaining;
        return update;
    }
};

}  // namespace

FolderListing::Listing FolderListing::list(const std::string& folder) {
    Listing listing;
    FolderReader reader(folder, true);
    if (!reader.isOpen()) {
        // A folder that fails to open but still has a status is reported as unreadable; one
        // without a status gives an empty listing with `rootUnreadable` false.
        if (statusAt(folder, true)) {
            diskLog().info("refused listing of {}", priv(folder));
            listing.rootUnreadable = true;
        }
        return listing;
    }
    FileUse::DeviceMemo devices;
    FolderSizeCache& cache = FolderSizeCache::shared();
    while (const auto* found = reader.next()) {
        std::string_view name = found->d_name;
        if (name.starts_with('.')) continue;
        auto status = FileStatus::readAt(reader.fd(), found->d_name);
        if (!status) continue;
        Entry entry;
        entry.path = joinPath(folder, name);
        entry.name = name;
        if (status->isDirectory()) {
            entry.bytes = cache.size(entry.path);
            // A package is no directory to the browser, yet its size comes from the cache as a
            // folder's does, so it too can reach sizes() unmeasured.
            entry.isDirectory = !PackageFolders::isPackageName(name);
        } else {
            // A size is set in either case here, so sizes() never picks up a plain file.
            entry.bytes = status->allocatedBytes.value_or(status->size);
        }
        auto use = FileUse::fromTimes(status->accessed, status->modified,
                                      devices.accessTimesRecorded(status->device, entry.path));
        entry.lastOpened = use ? use->lastOpened : LastOpened::unmeasured();
        entry.created = status->created;
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

std::unique_ptr<FolderSizeStream> FolderListing::sizes(const std::vector<Entry>& entries, double throttleSeconds,
                                                       std::function<double()> uptime) {
    std::unique_ptr<FolderSizeStream> stream(new FolderSizeStream());
    std::vector<std::string> folders;
    for (const auto& entry : entries) {
        if (!entry.bytes) folders.push_back(entry.path);
    }
    if (folders.empty()) {
        // With nothing to measure no thread starts, and next() returns nothing at once, without
        // even an update whose `remaining` is 0.
        stream->finish();
        return stream;
    }
    if (!uptime) uptime = [] { return static_cast<double>(uptimeNanos()) / 1e9; };
    auto cancelled = stream->cancelled_;
    // The worker uses the stream through a plain pointer. That holds because the destructor joins
    // the worker before any member goes away.
    FolderSizeStream* out = stream.get();
    stream->worker_ = std::thread([out, cancelled, folders = std::move(folders), throttleSeconds,
                                   uptime = std::move(uptime)] {
        Batch batch;
        batch.pending.remaining = static_cast<int>(folders.size());
        batch.throttle.minimumGap = throttleSeconds < 0 ? 0 : throttleSeconds;
        const StopPredicate stop = [&] { return cancelled->load(); };
        FolderSizeCache& cache = FolderSizeCache::shared();

        // A mid-walk flush every 512 files of a folder lets finished siblings through.
        SizeWalk::Options options;
        options.stop = stop;
        options.every512Files = [&](std::size_t, const SizeWalk::Totals&) {
            std::optional<FolderListing::Update> flush;
            {
                std::lock_guard lock(batch.mutex);
                bool anything = !batch.pending.sizes.empty() || !batch.pending.blocked.empty();
                // The throttle is asked only when something is pending, so no empty update leaves
                // from here. The clock is read under the lock, one worker at a time.
                if (anything && batch.throttle.allows(uptime())) flush = batch.take();
            }
            if (flush) out->yield(std::move(*flush));
        };
        options.finished = [&](std::size_t index, const SizeWalk::Outcome& outcome) {
            // After a cancel the totals may cover only part of a folder, so they are neither
            // cached nor reported, and `remaining` does not drop for it.
            if (cancelled->load()) return;
            const std::string& folder = folders[index];
            // A walk that could not begin says nothing about the folder: it is
            // neither remembered nor shown as empty, only no longer pending.
            const bool measured = outcome.error == 0;
            // Unreadable parts alone do not block a folder: 0 bytes with 1 unreadable place is
            // blocked, 4096 bytes with 1 unreadable place is reported as 4096. A blocked folder is
            // not cached, so a later listing has no size for it and it can be measured again.
            const bool blocked = measured && outcome.totals.bytes == 0 && outcome.totals.unreadable >= 1;
            if (measured && !blocked) cache.remember(folder, outcome.totals.bytes);
            std::optional<FolderListing::Update> report;
            {
                std::lock_guard lock(batch.mutex);
                if (blocked) {
                    batch.pending.blocked.insert(folder);
                } else if (measured) {
                    batch.pending.sizes[folder] = outcome.totals.bytes;
                }
                batch.pending.remaining = std::max(0, batch.pending.remaining - 1);
                if (batch.throttle.allows(uptime())) report = batch.take();
            }
            if (report) out->yield(std::move(*report));
        };
        SizeWalk::run(folders, options);

        // Whatever the throttle held back goes out here, even if that is only the remaining count.
        // It must come before finish(), after which a reader that finds the buffer empty stops.
        FolderListing::Update last;
        {
            std::lock_guard lock(batch.mutex);
            last = batch.take();
        }
        out->yield(std::move(last));
        out->finish();
    });
    return stream;
}

FolderSizeStream::~FolderSizeStream() {
    // Cancelling first keeps the join short, since the walk then has a reason to stop early.
    cancel();
    if (worker_.joinable()) worker_.join();
}

void FolderSizeStream::cancel() { cancelled_->store(true); }

void FolderSizeStream::yield(FolderListing::Update update) {
    {
        std::lock_guard lock(mutex_);
        buffered_.push_back(std::move(update));
    }
    changed_.notify_all();
}

void FolderSizeStream::finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

std::optional<FolderListing::Update> FolderSizeStream::next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ || !buffered_.empty(); });
    // Finishing does not discard updates: those still buffered are returned first, in order, and
    // only then does the reader get nothing.
    if (buffered_.empty()) return std::nullopt;
    auto update = std::move(buffered_.front());
    buffered_.pop_front();
    return update;
}

}  // namespace vantry
