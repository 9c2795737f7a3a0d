#include "files/FolderListing.h"

#include "platform/ConcurrentPerform.h"
#include "files/FileInventory.h"
#include "files/FileUse.h"
#include "files/FolderSizeCache.h"
#include "files/PathText.h"
#include "files/ReportThrottle.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"
#include "platform/UptimeClock.h"

#include <dirent.h>
#include <unistd.h>

namespace vantry {

namespace {

const Log& diskLog() {
    static const Log log("disk");
    return log;
}

std::optional<std::vector<std::string>> namesIn(const std::string& folder) {
    QuietFile file(folder, true, true);
    if (!file.isOpen()) return std::nullopt;
    int fd = file.release();
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const auto* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// What one sizing run shares between its workers.
struct Batch {
    std::mutex mutex;
    FolderListing::Update pending;
    ReportThrottle throttle;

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
    auto names = namesIn(folder);
    if (!names) {
        if (FileStatus::read(folder, true)) {
            diskLog().info("refused listing of {}", priv(folder));
            listing.rootUnreadable = true;
        }
        return listing;
    }
    FileUse::DeviceMemo devices;
    FolderSizeCache& cache = FolderSizeCache::shared();
    for (const auto& name : *names) {
        if (name.starts_with('.')) continue;
        Entry entry;
        entry.path = joinPath(folder, name);
        entry.name = name;
        auto status = FileStatus::read(entry.path);
        if (!status) continue;
        if (status->isDirectory()) {
            entry.bytes = cache.size(entry.path);
            entry.isDirectory = !FileInventory::isPackageName(name);
        } else {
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
        stream->finish();
        return stream;
    }
    if (!uptime) uptime = [] { return static_cast<double>(uptimeNanos()) / 1e9; };
    auto cancelled = stream->cancelled_;
    FolderSizeStream* out = stream.get();
    stream->worker_ = std::thread([out, cancelled, folders = std::move(folders), throttleSeconds,
                                   uptime = std::move(uptime)] {
        Batch batch;
        batch.pending.remaining = static_cast<int>(folders.size());
        batch.throttle.minimumGap = throttleSeconds < 0 ? 0 : throttleSeconds;
        const StopPredicate stop = [&] { return cancelled->load(); };
        FolderSizeCache& cache = FolderSizeCache::shared();

        concurrentPerform(folders.size(), [&](std::size_t index) {
            if (cancelled->load()) return;
            const std::string& folder = folders[index];
            auto totals = FileInventory::allocatedSize(folder, stop, [&](const FileInventory::WalkTotals&) {
                std::optional<FolderListing::Update> flush;
                {
                    std::lock_guard lock(batch.mutex);
                    bool anything = !batch.pending.sizes.empty() || !batch.pending.blocked.empty();
                    if (anything && batch.throttle.allows(uptime())) flush = batch.take();
                }
                if (flush) out->yield(std::move(*flush));
            });
            if (cancelled->load()) return;
            // A walk that could not begin says nothing about the folder: it is
            // neither remembered nor shown as empty, only no longer pending.
            const bool measured = totals.has_value();
            const bool blocked = measured && totals->bytes == 0 && totals->unreadable >= 1;
            if (measured && !blocked) cache.remember(folder, totals->bytes);
            std::optional<FolderListing::Update> report;
            {
                std::lock_guard lock(batch.mutex);
                if (blocked) {
                    batch.pending.blocked.insert(folder);
                } else if (measured) {
                    batch.pending.sizes[folder] = totals->bytes;
                }
                batch.pending.remaining = std::max(0, batch.pending.remaining - 1);
                if (batch.throttle.allows(uptime())) report = batch.take();
            }
            if (report) out->yield(std::move(*report));
        });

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
    if (buffered_.empty()) return std::nullopt;
    auto update = std::move(buffered_.front());
    buffered_.pop_front();
    return update;
}

}  // namespace vantry
