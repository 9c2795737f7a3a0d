#pragma once

// The floor the inventory walk is graded against: every folder listed with
// getdents64 and every entry's status read with statx (the fields the walk
// asks for), and nothing kept but a count. One thread, or one a core taking
// folders from a shared list; that one may also keep what the inventory
// keeps of each entry (its name, its folder and its status), unordered, the
// least a walk that answers with the items must do.

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantry::bench {

struct BareCount {
    std::uint64_t items = 0;
    std::uint64_t bytes = 0;  // allocated

    void add(const BareCount& other) {
        items += other.items;
        bytes += other.bytes;
    }
};

namespace bareDetail {

constexpr std::size_t kListing = 32 * 1024;

struct Dirent64 {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[];
};

// What the inventory holds of an entry, kept in blocks that never move.
struct KeptEntry {
    std::uint64_t device, inode;
    std::int64_t size, allocated, accessed, modified, created;
    std::uint32_t folder, links;
    std::uint32_t namesBlock, nameAt;  // the block of names its name is in, and where
    std::uint16_t nameLength;
    std::uint16_t mode;
};

class KeptEntries {
public:
    // The index the folder listed next will have; its path is kept once listed.
    std::uint32_t nextFolder() const { return static_cast<std::uint32_t>(folders_.size()); }
    void addFolder(std::string path) { folders_.push_back(std::move(path)); }

    void add(std::uint32_t folder, const char* name, const struct statx& info) {
        if (used_ == kBlock) {
            blocks_.push_back(std::make_unique_for_overwrite<KeptEntry[]>(kBlock));
            used_ = 0;
        }
        const std::size_t length = std::strlen(name);
        if (names_.empty() || names_.back().size() + length > names_.back().capacity()) {
            names_.emplace_back().reserve(kNames);
        }
        auto stamp = [](const statx_timestamp& at) { return at.tv_sec * 1'000'000'000LL + at.tv_nsec; };
        blocks_.back()[used_++] = {(std::uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor,
                                   info.stx_ino,
                                   static_cast<std::int64_t>(info.stx_size),
                                   static_cast<std::int64_t>(info.stx_blocks * 512),
                                   stamp(info.stx_atime),
                                   stamp(info.stx_mtime),
                                   stamp(info.stx_btime),
                                   folder,
                                   info.stx_nlink,
                                   static_cast<std::uint32_t>(names_.size() - 1),
                                   static_cast<std::uint32_t>(names_.back().size()),
                                   static_cast<std::uint16_t>(length),
                                   info.stx_mode};
        names_.back().append(name, length);
    }

private:
    // Below the size the allocator maps alone: a map of its own would take
    // the address space's lock the other threads' page faults wait on.
    static constexpr std::size_t kBlock = 1024;
    static constexpr std::size_t kNames = 32 * 1024;
    std::vector<std::unique_ptr<KeptEntry[]>> blocks_;
    std::size_t used_ = kBlock;
    std::vector<std::string> names_;
    std::vector<std::string> folders_;
};

// Lists the open folder `fd`, reading each entry's status; each sub-folder's
// name goes to `folder(fd, name)` while the listing is held in `buffer`, and
// each entry's status to `entry(name, status)`.
template <class Folder, class Entry>
void list(int fd, char* buffer, BareCount& count, const Folder& folder, const Entry& entry) {
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, kListing);
        if (got <= 0) return;
        for (long at = 0; at < got;) {
            const auto* listed = reinterpret_cast<const Dirent64*>(buffer + at);
            at += listed->length;
            const char* name = listed->name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            struct statx info {};
            if (::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
                continue;
            }
            ++count.items;
            count.bytes += info.stx_blocks * 512;
            entry(name, info);
            if (S_ISDIR(info.stx_mode)) folder(fd, name);
        }
    }
}

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

class OneThread {
public:
    BareCount walk(int fd) {
        descend(fd, 0);
        return count_;
    }

private:
    void descend(int fd, std::size_t depth) {
        // A listing buffer a depth, kept for the folders after.
        if (buffers_.size() <= depth) buffers_.push_back(std::make_unique<char[]>(kListing));
        list(
            fd, buffers_[depth].get(), count_,
            [&](int parent, const char* name) {
                const int child = ::openat(parent, name, kOpenFolder);
                if (child < 0) return;
                descend(child, depth + 1);
                ::close(child);
            },
            [](const char*, const struct statx&) {});
    }

    std::vector<std::unique_ptr<char[]>> buffers_;
    BareCount count_;
};

}  // namespace bareDetail

inline BareCount bareWalk(const std::string& root) {
    const int fd = ::open(root.c_str(), bareDetail::kOpenFolder);
    if (fd < 0) return {};
    BareCount count = bareDetail::OneThread().walk(fd);
    ::close(fd);
    return count;
}

// One thread a usable core, each taking a folder by its path from the
// shared list and adding the folders it meets there; keeping, when asked,
// each entry in the thread's own blocks.
inline BareCount bareParallelWalk(const std::string& root, bool keep = false) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    const int cores = ::sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
    std::mutex mutex;
    std::condition_variable waiting;
    std::vector<std::string> folders{root};
    std::size_t busy = 0;
    BareCount total;
    // Freed here once the threads are done, as a walk's result is by its
    // caller: not by every thread at once at its end.
    std::vector<bareDetail::KeptEntries> keptByThread;
    auto work = [&] {
        auto buffer = std::make_unique<char[]>(bareDetail::kListing);
        BareCount count;
        bareDetail::KeptEntries kept;
        std::vector<std::string> found;
        std::unique_lock lock(mutex);
        for (;;) {
            waiting.wait(lock, [&] { return !folders.empty() || busy == 0; });
            if (folders.empty()) break;
            std::string folder = std::move(folders.back());
            folders.pop_back();
            ++busy;
            lock.unlock();
            found.clear();
            if (const int fd = ::open(folder.c_str(), bareDetail::kOpenFolder); fd >= 0) {
                auto onFolder = [&](int, const char* name) { found.push_back(folder + "/" + name); };
                if (keep) {
                    const std::uint32_t at = kept.nextFolder();
                    bareDetail::list(fd, buffer.get(), count, onFolder,
                                     [&](const char* name, const struct statx& info) { kept.add(at, name, info); });
                    kept.addFolder(std::move(folder));
                } else {
                    bareDetail::list(fd, buffer.get(), count, onFolder, [](const char*, const struct statx&) {});
                }
                ::close(fd);
            }
            lock.lock();
            --busy;
            for (auto& each : found) folders.push_back(std::move(each));
            if (!found.empty() || busy == 0) waiting.notify_all();
        }
        total.add(count);
        keptByThread.push_back(std::move(kept));
    };
    std::vector<std::jthread> helpers;
    for (int helper = 1; helper < cores; ++helper) helpers.emplace_back(work);
    work();
    helpers.clear();
    return total;
}

}  // namespace vantry::bench
