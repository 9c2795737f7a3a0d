#include "files/FileInventory.h"

#include "platform/ConcurrentPerform.h"
#include "files/FileUse.h"
#include "files/PathText.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

namespace vantry {

namespace {

const Log& diskLog() {
    static const Log log("disk");
    return log;
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A listing that has run out of descriptors or memory says nothing about the
// folder; it is a failed walk, not an unreadable place.
bool isResourceFailure(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

// A folder opened for listing, closed at the end of the scope.
class FolderReader {
public:
    FolderReader(const std::string& path, bool followLinks) {
        QuietFile file(path, followLinks, true);
        error_ = file.error();
        if (!file.isOpen()) return;
        int fd = file.release();
        dir_ = ::fdopendir(fd);
        if (!dir_) {
            error_ = errno;
            ::close(fd);
        }
    }
    ~FolderReader() {
        if (dir_) ::closedir(dir_);
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool isOpen() const { return dir_ != nullptr; }
    int error() const { return error_; }
    int fd() const { return ::dirfd(dir_); }

    // The next entry other than "." and ".."; nullptr at the end or on a read
    // error (then `failed()` is true).
    const struct dirent* next() {
        for (;;) {
            errno = 0;
            const struct dirent* entry = ::readdir(dir_);
            if (!entry) {
                failed_ = errno != 0;
                return nullptr;
            }
            if (!isDotOrDotDot(entry->d_name)) return entry;
        }
    }
    bool failed() const { return failed_; }

private:
    DIR* dir_ = nullptr;
    int error_ = 0;
    bool failed_ = false;
};

// Names of a folder's entries in listing order; nothing when it cannot be listed.
std::optional<std::vector<std::string>> shallowListing(const std::string& path) {
    FolderReader reader(path, true);
    if (!reader.isOpen()) return std::nullopt;
    std::vector<std::string> names;
    while (const auto* entry = reader.next()) names.emplace_back(entry->d_name);
    if (reader.failed()) return std::nullopt;
    return names;
}

std::int64_t allocatedOrLogical(const FileStatus& status) { return status.allocatedBytes.value_or(status.size); }

InventoryItem makeItem(std::string path, std::string name, std::int64_t bytes, std::optional<Date> created,
                       DiskCategoryID category, bool isDirectory) {
    InventoryItem item;
    item.candidate.path = std::move(path);
    item.candidate.name = std::move(name);
    item.candidate.bytes = bytes;
    item.candidate.lastOpened = LastOpened::unmeasured();
    item.candidate.created = created;
    item.candidate.category = category;
    item.candidate.isDirectory = isDirectory;
    return item;
}

// ---------------------------------------------------------------------------
// The `files` walk. Folders are listed by a pool of workers (the caller among
// them) while the caller commits their entries in the order a depth-first
// walk would meet them, so items, progress and stops read as one serial walk.

struct FileRecord {
    std::string name;
    std::int64_t bytes = 0;
    std::optional<Date> created;
    LastOpened lastOpened = LastOpened::unmeasured();
};

struct FolderNode;

struct FolderEntry {
    FileRecord record;                  // a file or a package
    std::unique_ptr<FolderNode> child;  // a folder to descend into
};

struct FolderNode {
    enum class State { pending, running, done };

    explicit FolderNode(std::string folderPath) : path(std::move(folderPath)) {}

    std::string path;
    std::vector<FolderEntry> entries;  // in listing order
    State state = State::pending;      // guarded by the walk's mutex
    bool interrupted = false;          // the listing ended at a stop
};

class FilesWalk {
public:
    FilesWalk(const std::string& root, const StopPredicate& stop) : root_(root), stop_(stop) {}

    ~FilesWalk() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        workers_.clear();  // joins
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
            changed_.notify_all();
            return true;
        }
        return false;
    }

    // False when the folder could not be opened (nothing was finished).
    bool list(FolderNode& node, bool isRoot);
    void finish(FolderNode& node, std::vector<FolderNode*> children);
    void work();
    bool waitFor(FolderNode& node);
    void startWorkers();

    const std::string& root_;
    const StopPredicate& stop_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<FolderNode*> pending_;  // a stack: the newest folder is listed first
    std::size_t outstanding_ = 0;       // folders made but not yet listed
    std::size_t busyWorkers_ = 0;
    std::atomic<bool> stopped_{false};
    std::atomic<int> unreadable_{0};
    FileUse::DeviceMemo devices_;
    std::vector<std::jthread> workers_;
};

bool FilesWalk::list(FolderNode& node, bool isRoot) {
    // The root may be a link to the folder meant; nothing below it is followed.
    FolderReader reader(node.path, isRoot);
    if (!reader.isOpen()) {
        if (!(isRoot && reader.error() == ENOENT)) unreadable_++;
        return false;
    }
    std::vector<FolderNode*> children;
    std::uint64_t lastDevice = ~0ULL;
    std::optional<bool> lastRecorded;
    while (const auto* entry = reader.next()) {
        if (stopRequested()) {
            node.interrupted = true;
            break;
        }
        if (entry->d_type == DT_LNK) continue;
        auto status = FileStatus::readAt(reader.fd(), entry->d_name);
        if (!status) {
            unreadable_++;
            continue;
        }
        if (status->isRegular()) {
            std::int64_t bytes = allocatedOrLogical(*status);
            if (bytes < 1) continue;
            if (status->device != lastDevice) {
                lastDevice = status->device;
                lastRecorded = devices_.accessTimesRecorded(status->device, joinPath(node.path, entry->d_name));
            }
            auto use = FileUse::fromTimes(status->accessed, status->modified, lastRecorded);
            node.entries.push_back(FolderEntry{
                FileRecord{entry->d_name, bytes, status->created,
                           use ? use->lastOpened : LastOpened::unmeasured()},
                nullptr});
        } else if (status->isDirectory()) {
            if (status->isMountRoot) continue;  // another file system: not ours to inventory
            std::string path = joinPath(node.path, entry->d_name);
            if (FileInventory::isPackageName(entry->d_name)) {
                auto totals = FileInventory::allocatedSize(path, [this] { return stopRequested(); });
                if (!totals || totals->bytes < 1) continue;
                auto use = FileUse::fromTimes(status->accessed, status->modified,
                                              devices_.accessTimesRecorded(status->device, path));
                node.entries.push_back(FolderEntry{
                    FileRecord{entry->d_name, totals->bytes, status->created,
                               use ? use->lastOpened : LastOpened::unmeasured()},
                    nullptr});
            } else {
                auto child = std::make_unique<FolderNode>(std::move(path));
                children.push_back(child.get());
                node.entries.push_back(FolderEntry{FileRecord{}, std::move(child)});
            }
        }
    }
    if (reader.failed()) unreadable_++;
    finish(node, std::move(children));
    return true;
}

void FilesWalk::finish(FolderNode& node, std::vector<FolderNode*> children) {
    {
        std::lock_guard lock(mutex_);
        // Reversed onto the stack, so the first sub-folder is listed next.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending_.push_back(*it);
        outstanding_ += children.size();
        outstanding_--;
        node.state = FolderNode::State::done;
    }
    changed_.notify_all();
}

void FilesWalk::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopped_ || outstanding_ == 0 || !pending_.empty(); });
        if (stopped_ || outstanding_ == 0) break;
        FolderNode* node = pending_.back();
        pending_.pop_back();
        if (node->state != FolderNode::State::pending) continue;  // the committer took it
        node->state = FolderNode::State::running;
        busyWorkers_++;
        lock.unlock();
        // Once finished, the committer may free the node at any moment.
        const bool finished = list(*node, false);
        lock.lock();
        busyWorkers_--;
        if (!finished) {
            // The listing failed before any entry: nothing below it.
            node->state = FolderNode::State::done;
            outstanding_--;
        }
        changed_.notify_all();
    }
    changed_.notify_all();
}

// Waits until the folder is listed, listing it here when no worker has begun
// it. False when the walk stopped before the folder was listed.
bool FilesWalk::waitFor(FolderNode& node) {
    std::unique_lock lock(mutex_);
    if (node.state == FolderNode::State::pending && !stopped_) {
        node.state = FolderNode::State::running;
        // Off the stack too: the node is freed once committed, and a worker
        // must never pop it afterwards.
        if (auto it = std::find(pending_.rbegin(), pending_.rend(), &node); it != pending_.rend()) {
            pending_.erase(std::next(it).base());
        }
        lock.unlock();
        list(node, false);
        lock.lock();
        if (node.state != FolderNode::State::done) {
            node.state = FolderNode::State::done;
            outstanding_--;
            changed_.notify_all();
        }
        return true;
    }
    changed_.wait(lock, [&] {
        return node.state == FolderNode::State::done ||
               (stopped_ && node.state == FolderNode::State::pending) || (stopped_ && busyWorkers_ == 0);
    });
    return node.state == FolderNode::State::done;
}

void FilesWalk::startWorkers() {
    std::size_t width = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 16);
    std::size_t pending;
    {
        std::lock_guard lock(mutex_);
        pending = pending_.size();
    }
    // The caller lists too; a root without sub-folders needs no helpers.
    std::size_t helpers = pending > 0 && width > 1 ? width - 1 : 0;
    for (std::size_t index = 0; index < helpers; ++index) workers_.emplace_back([this] { work(); });
}

InventoryResult FilesWalk::run(DiskCategoryID category, int reportEvery, const InventoryProgress& progress) {
    InventoryResult result;
    auto rootNode = std::make_unique<FolderNode>(root_);
    rootNode->state = FolderNode::State::running;
    outstanding_ = 1;
    if (!stopRequested()) {
        list(*rootNode, true);
    }
    if (rootNode->state != FolderNode::State::done) {
        rootNode->state = FolderNode::State::done;
        outstanding_ = 0;
    }
    startWorkers();

    struct Frame {
        FolderNode* node;
        std::size_t next;
    };
    std::vector<Frame> frames{{rootNode.get(), 0}};
    bool ended = false;
    while (!frames.empty() && !ended) {
        Frame& frame = frames.back();
        FolderNode& node = *frame.node;
        if (frame.next >= node.entries.size()) {
            if (node.interrupted) ended = true;
            node.entries.clear();
            node.entries.shrink_to_fit();
            frames.pop_back();
            continue;
        }
        FolderEntry& entry = node.entries[frame.next++];
        if (entry.child) {
            if (!waitFor(*entry.child)) {
                ended = true;
                break;
            }
            frames.push_back({entry.child.get(), 0});
            continue;
        }
        if (stopRequested()) {
            ended = true;
            break;
        }
        FileRecord& record = entry.record;
        std::string path = joinPath(node.path, record.name);
        InventoryItem item = makeItem(std::move(path), std::move(record.name), record.bytes, record.created,
                                      category, false);
        item.candidate.lastOpened = record.lastOpened;
        result.bytesSeen += record.bytes;
        result.items.push_back(std::move(item));
        if (progress && result.items.size() % static_cast<std::size_t>(reportEvery) == 0) {
            const auto& last = result.items.back();
            progress(last.candidate.path, result.bytesSeen, static_cast<int>(result.items.size()));
        }
    }
    {
        std::lock_guard lock(mutex_);
        if (ended) stopped_ = true;
    }
    changed_.notify_all();
    workers_.clear();
    result.unreadableLocations = unreadable_.load();
    if (progress) progress(root_, result.bytesSeen, static_cast<int>(result.items.size()));
    // A stopped walk attaches no last use.
    if (ended || stopRequested()) {
        for (auto& item : result.items) item.candidate.lastOpened = LastOpened::unmeasured();
    }
    return result;
}

// The measurement of one top-level entry (packages and folders walked whole).
void measureEntry(const std::string& path, std::size_t index, WalkTally& tally, const StopPredicate& stop,
                  const InventoryProgress& progress, std::optional<FileInventory::Measured>& slot) {
    if (stop && stop()) return;
    auto status = FileStatus::read(path);
    // A file system mounted on the entry does not belong to the root.
    if (status && status->isMountRoot) return;
    FileInventory::Measured measured;
    if (status && status->isDirectory()) {
        const bool isPackage = FileInventory::isPackageName(lastPathComponent(path));
        auto totals = FileInventory::allocatedSize(path, stop, [&](const FileInventory::WalkTotals& sofar) {
            if (!progress) return;
            auto sum = tally.set(index, sofar.bytes, sofar.files);
            progress(path, sum.bytes, sum.files);
        });
        if (totals) {
            measured.bytes = totals->bytes;
            measured.files = totals->files;
            measured.unreadableLocations = totals->unreadable;
        }
        measured.isDirectory = !isPackage;
    } else {
        measured.bytes = status ? status->allocatedBytes.value_or(0) : 0;
        measured.files = 1;
    }
    if (status) measured.created = status->created;
    auto sum = tally.set(index, measured.bytes, measured.files);
    slot = measured;
    if (progress) progress(path, sum.bytes, sum.files);
}

void measureFolderEntry(const std::string& path, std::size_t index, WalkTally& tally, const StopPredicate& stop,
                        const InventoryProgress& progress, std::optional<FileInventory::Measured>& slot) {
    if (stop && stop()) return;
    auto status = FileStatus::read(path, true);
    if (!status || !status->isDirectory() || status->isMountRoot) return;
    auto totals = FileInventory::allocatedSize(path, stop, [&](const FileInventory::WalkTotals& sofar) {
        if (!progress) return;
        auto sum = tally.set(index, sofar.bytes, sofar.files);
        progress(path, sum.bytes, sum.files);
    });
    FileInventory::Measured measured;
    if (totals) {
        measured.bytes = totals->bytes;
        measured.files = totals->files;
        measured.unreadableLocations = totals->unreadable;
    }
    measured.isDirectory = true;
    auto sum = tally.set(index, measured.bytes, measured.files);
    slot = measured;
    if (progress) progress(path, sum.bytes, sum.files);
}

using EntryMeasure = void (*)(const std::string&, std::size_t, WalkTally&, const StopPredicate&,
                              const InventoryProgress&, std::optional<FileInventory::Measured>&);

InventoryResult topLevelWalk(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                             const InventoryProgress& progress, EntryMeasure measure, bool withLastUse) {
    InventoryResult result;
    auto names = shallowListing(root);
    if (!names) {
        result.rootUnreadable = FileStatus::read(root, true).has_value();
        return result;
    }
    std::erase_if(*names, [](const std::string& name) { return name.starts_with('.'); });
    if (names->empty()) return result;

    std::vector<std::string> paths;
    paths.reserve(names->size());
    for (const auto& name : *names) paths.push_back(joinPath(root, name));

    std::vector<std::optional<FileInventory::Measured>> measurements(paths.size());
    WalkTally tally(paths.size());
    concurrentPerform(paths.size(), [&](std::size_t index) {
        measure(paths[index], index, tally, stop, progress, measurements[index]);
    });

    FileUse::Answer uses;
    if (withLastUse && !(stop && stop())) uses = FileUse::usage(paths, stop);

    for (std::size_t index = 0; index < paths.size(); ++index) {
        const auto& measured = measurements[index];
        if (!measured) continue;
        result.unreadableLocations += measured->unreadableLocations;
        if (measured->bytes < 1) {
            if (measured->unreadableLocations >= 1) result.blockedEntries++;
            continue;
        }
        InventoryItem item = makeItem(paths[index], (*names)[index], measured->bytes,
                                      withLastUse ? measured->created : std::nullopt, category,
                                      withLastUse ? measured->isDirectory : true);
        if (withLastUse) {
            auto use = uses.find(paths[index]);
            FileUse value = use == uses.end() ? FileUse::unmeasured() : use->second;
            item.candidate.lastOpened = value.lastOpened;
            item.candidate.useCount = value.useCount;
        }
        result.bytesSeen += measured->bytes;
        result.items.push_back(std::move(item));
    }
    return result;
}

constexpr std::array<std::string_view, 38> kPackageExtensions{
    "app",          "appex",         "bundle",      "component", "docset",    "framework", "kext",
    "mdimporter",   "plugin",        "prefpane",    "qlgenerator", "saver",   "xpc",       "photoslibrary",
    "photolibrary", "musiclibrary",  "imovielibrary", "tvlibrary", "fcpbundle", "logicx",  "band",
    "rtfd",         "pages",         "numbers",     "key",       "xcodeproj", "xcworkspace", "playground",
    "sparsebundle", "mpkg",          "pkg",         "workflow",  "action",    "scptd",     "vst",
    "vst3",         "lrdata",        "wdgt"};

}  // namespace

WalkTally::Sum WalkTally::set(std::size_t index, std::int64_t bytes, int files) {
    std::lock_guard lock(mutex_);
    if (index < slots_.size()) slots_[index] = Sum{bytes, files};
    Sum sum;
    for (const auto& slot : slots_) {
        sum.bytes += slot.bytes;
        sum.files += slot.files;
    }
    return sum;
}

bool FileInventory::isPackageName(std::string_view name) {
    std::string extension = lowercased(pathExtension(name));
    if (extension.empty()) return false;
    return std::find(kPackageExtensions.begin(), kPackageExtensions.end(), extension) != kPackageExtensions.end();
}

std::expected<FileInventory::WalkTotals, int> FileInventory::allocatedSize(const std::string& path,
                                                                         const StopPredicate& stop,
                                                                         const FileCountProgress& every512Files) {
    WalkTotals totals;
    if (path.empty()) {
        diskLog().error("could not traverse {}: errno {}", priv(path), ENOENT);
        return std::unexpected(ENOENT);
    }
    auto countFile = [&](const FileStatus& status) {
        totals.bytes += allocatedOrLogical(status);
        totals.files++;
        if (every512Files && totals.files % 512 == 0) every512Files(totals);
    };

    if (stop && stop()) return totals;
    auto rootStatus = FileStatus::read(path);
    if (!rootStatus) {
        totals.unreadable++;
        return totals;
    }
    if (rootStatus->isRegular()) {
        countFile(*rootStatus);
        return totals;
    }
    if (!rootStatus->isDirectory()) return totals;  // a link or a special file

    std::vector<std::string> folders{path};
    bool isRoot = true;
    while (!folders.empty()) {
        std::string folder = std::move(folders.back());
        folders.pop_back();
        FolderReader reader(folder, false);
        if (!reader.isOpen()) {
            if (isRoot && isResourceFailure(reader.error())) {
                diskLog().error("could not traverse {}: errno {}", priv(path), reader.error());
                return std::unexpected(reader.error());
            }
            totals.unreadable++;
            isRoot = false;
            continue;
        }
        isRoot = false;
        while (const auto* entry = reader.next()) {
            if (stop && stop()) return totals;
            if (entry->d_type == DT_LNK) continue;
            auto status = FileStatus::readAt(reader.fd(), entry->d_name);
            if (!status) {
                totals.unreadable++;
                continue;
            }
            if (status->isRegular()) {
                countFile(*status);
            } else if (status->isDirectory() && !status->isMountRoot) {
                folders.push_back(joinPath(folder, entry->d_name));
            }
        }
        if (reader.failed()) totals.unreadable++;
    }
    return totals;
}

InventoryResult FileInventory::files(const std::string& root, DiskCategoryID category, int reportEvery,
                                     const StopPredicate& stop, const InventoryProgress& progress) {
    if (root.empty()) {
        diskLog().error("could not enumerate {}", priv(root));
        return {};
    }
    const bool rootUnreadable = isUnlistable(root);
    FilesWalk walk(root, stop);
    InventoryResult result = walk.run(category, std::max(1, reportEvery), progress);
    result.rootUnreadable = rootUnreadable;
    return result;
}

InventoryResult FileInventory::topLevelItems(const std::string& root, DiskCategoryID category,
                                             const StopPredicate& stop, const InventoryProgress& progress) {
    return topLevelWalk(root, category, stop, progress, &measureEntry, true);
}

InventoryResult FileInventory::cacheGroups(const std::string& root, DiskCategoryID category,
                                           const StopPredicate& stop, const InventoryProgress& progress) {
    return topLevelWalk(root, category, stop, progress, &measureFolderEntry, false);
}

bool FileInventory::isInCloud(const std::string& path, const std::string& home) {
    const std::string cloudRoot = joinPath(home, "Library/Mobile Documents");
    std::error_code error;
    std::string resolved = std::filesystem::weakly_canonical(path, error).string();
    if (error) resolved = path;
    if (resolved == cloudRoot || resolved.starts_with(cloudRoot + "/")) return true;
    // Linux keeps no "ubiquitous item" flag: nothing else is in the cloud.
    return false;
}

bool FileInventory::isUnlistable(const std::string& path) {
    if (!FileStatus::read(path, true)) return false;
    FolderReader reader(path, true);
    return !reader.isOpen();
}

}  // namespace vantry
