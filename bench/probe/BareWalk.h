#pragma once

// The floor the inventory walk is graded against: every folder listed with
// getdents64 and every entry's status read with statx (the fields the walk
// asks for), and nothing kept but a count. One thread, or one a core taking
// folders from a shared list.

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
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

// Lists the open folder `fd`, reading each entry's status; each sub-folder's
// name goes to `folder(fd, name)` while the listing is held in `buffer`.
template <class Folder>
void list(int fd, char* buffer, BareCount& count, const Folder& folder) {
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, kListing);
        if (got <= 0) return;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const Dirent64*>(buffer + at);
            at += entry->length;
            const char* name = entry->name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            struct statx info {};
            if (::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
                continue;
            }
            ++count.items;
            count.bytes += info.stx_blocks * 512;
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
        list(fd, buffers_[depth].get(), count_, [&](int parent, const char* name) {
            const int child = ::openat(parent, name, kOpenFolder);
            if (child < 0) return;
            descend(child, depth + 1);
            ::close(child);
        });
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
// shared list and adding the folders it meets there.
inline BareCount bareParallelWalk(const std::string& root) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    const int cores = ::sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
    std::mutex mutex;
    std::condition_variable waiting;
    std::vector<std::string> folders{root};
    std::size_t busy = 0;
    BareCount total;
    auto work = [&] {
        auto buffer = std::make_unique<char[]>(bareDetail::kListing);
        BareCount count;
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
                bareDetail::list(fd, buffer.get(), count,
                                 [&](int, const char* name) { found.push_back(folder + "/" + name); });
                ::close(fd);
            }
            lock.lock();
            --busy;
            for (auto& each : found) folders.push_back(std::move(each));
            if (!found.empty() || busy == 0) waiting.notify_all();
        }
        total.add(count);
    };
    std::vector<std::jthread> helpers;
    for (int helper = 1; helper < cores; ++helper) helpers.emplace_back(work);
    work();
    helpers.clear();
    return total;
}

}  // namespace vantry::bench
