#include "files/FileDigest.h"

#include "files/ConcurrentReads.h"
#include "files/FolderDescent.h"
#include "files/InventoryItems.h"
#include "platform/AreaLogs.h"
#include "platform/ConcurrentPerform.h"
#include "platform/DigestModule.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>

namespace vantry {

namespace {

std::string digestText(std::span<const unsigned char, 32> digest) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (unsigned char byte : digest) {
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 0xf]);
    }
    return text;
}

// A hashing context of the digest module, freed by it.
class HashContext {
public:
    explicit HashContext(const DigestModule* module) : module_(module), context_(module ? module->sha256Create() : nullptr) {}
    ~HashContext() {
        if (context_) module_->sha256Destroy(context_);
    }
    HashContext(const HashContext&) = delete;
    HashContext& operator=(const HashContext&) = delete;

    const DigestModule* module() const { return context_ ? module_ : nullptr; }
    void* get() const { return context_; }

private:
    const DigestModule* module_;
    void* context_;
};

// One reading buffer per worker thread, so hashing never allocates per file.
// Mapped on its own: only the pages a read fills become resident, and all of
// them go back to the system when the worker ends, not to an idle arena.
class ChunkBuffer {
public:
    ChunkBuffer() {
        void* mapped = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) data_ = static_cast<unsigned char*>(mapped);
    }
    ~ChunkBuffer() {
        if (data_) ::munmap(data_, kSize);
    }
    ChunkBuffer(const ChunkBuffer&) = delete;
    ChunkBuffer& operator=(const ChunkBuffer&) = delete;

    unsigned char* data() const { return data_; }

private:
    static constexpr std::size_t kSize = static_cast<std::size_t>(FileDigest::chunkLength);
    unsigned char* data_ = nullptr;
};

unsigned char* chunkBuffer() {
    thread_local ChunkBuffer buffer;
    return buffer.data();
}

std::string groupKey(std::int64_t length, const std::string& digest) { return std::to_string(length) + "-" + digest; }

}  // namespace

std::vector<std::string> hexByteStrings(std::span<const unsigned char, 32> digest) {
    std::vector<std::string> bytes;
    bytes.reserve(32);
    std::string text = digestText(digest);
    for (std::size_t index = 0; index < 32; ++index) bytes.push_back(text.substr(index * 2, 2));
    return bytes;
}

namespace {

using Sha256 = std::array<unsigned char, 32>;

// One hashing context per worker thread, reset for every file.
const HashContext& threadContext() {
    thread_local HashContext context(digestModule());
    return context;
}

// Hashes an open file's first `prefix` bytes, or all of it, reading `step`
// bytes at a time into the worker's buffer. The length is the file's as it
// is now: sought to its end unless the caller has just read its status.
std::optional<Sha256> hashFile(int fd, std::int64_t prefix, bool wholeContent,
                               const FileDigest::CancelCheck& isCancelled,
                               std::int64_t step = FileDigest::chunkLength,
                               std::optional<std::int64_t> currentLength = std::nullopt) {
    const off_t end = currentLength ? static_cast<off_t>(*currentLength) : ::lseek(fd, 0, SEEK_END);
    if (end < 0) return std::nullopt;
    const std::int64_t wanted = wholeContent ? end : std::min<std::int64_t>(end, prefix);

    const HashContext& hashing = threadContext();
    const DigestModule* module = hashing.module();
    void* context = hashing.get();
    if (!module || !module->sha256Begin(context)) return std::nullopt;
    unsigned char* buffer = chunkBuffer();
    if (!buffer) return std::nullopt;
    std::int64_t hashed = 0;
    while (hashed < wanted) {
        if (isCancelled && isCancelled()) return std::nullopt;
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(wanted - hashed, step));
        ssize_t got = ::pread(fd, buffer, size, hashed);
        if (got <= 0) break;
        if (!module->sha256Add(context, buffer, static_cast<std::size_t>(got))) return std::nullopt;
        hashed += got;
    }
    if (hashed != wanted) return std::nullopt;
    Sha256 value{};
    if (!module->sha256End(context, value.data())) return std::nullopt;
    return value;
}

// Where a candidate lies: the folder part of its path as written ("" for a
// bare name) and its last component.
struct Place {
    std::string_view folder;
    std::string_view name;
};

Place placeOfPath(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, path};
    return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

// Reaches files one folder at a time: the folder of the last file stays
// open, so the files of one folder cost a one-name lookup each rather than
// a whole path, and a deep folder is opened through FolderDescent once.
class FolderCursor {
public:
    FolderCursor() = default;
    ~FolderCursor() { close(); }
    FolderCursor(const FolderCursor&) = delete;
    FolderCursor& operator=(const FolderCursor&) = delete;

    std::expected<FileStatus, int> status(const Place& place) {
        if (!enter(place.folder)) return std::unexpected(error_);
        return FileStatus::readAt(fd_, nameOf(place));
    }

    // Read-only, never through a final link, without moving the access time.
    std::optional<QuietFile> open(const Place& place) {
        if (!enter(place.folder)) return std::nullopt;
        QuietFile file(fd_, nameOf(place), false, false);
        if (!file.isOpen()) return std::nullopt;
        return file;
    }

private:
    bool enter(std::string_view folder) {
        if (entered_ && folder == folder_) return fd_ != -1;
        close();
        folder_.assign(folder);
        entered_ = true;
        if (folder_.empty()) {
            fd_ = AT_FDCWD;
            return true;
        }
        auto opened = FolderDescent::descend(AT_FDCWD, folder_, true);
        if (!opened) {
            error_ = opened.error();
            return false;
        }
        fd_ = *opened;
        return true;
    }
    const char* nameOf(const Place& place) {
        name_.assign(place.name);
        return name_.c_str();
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        entered_ = false;
    }

    std::string folder_;
    std::string name_;
    int fd_ = -1;
    int error_ = ENOENT;
    bool entered_ = false;
};

std::optional<Sha256> rawDigest(const std::string& path, std::int64_t prefix, bool wholeContent,
                                const FileDigest::CancelCheck& isCancelled) {
    // A deep file is reached through its folders, like the walk reached it.
    auto file = openQuietly(path, false);
    if (!file) return std::nullopt;
    return hashFile(file->fd(), prefix, wholeContent, isCancelled);
}

// Files a worker takes at once, in the order given: neighbours in a walk
// share a folder, which then stays open for all of them, and a take that
// begins in the folder the last one ended in opens it again. Takes stay small
// enough that every worker gets a share (about sixteen each).
std::size_t filesPerTake(std::size_t files) {
    return std::clamp<std::size_t>(files / (usableCores() * 16), 32, 4096);
}

// Opens the files in the order `order` gives (positions into the files) and
// hands each opened one to `visit(index, descriptor)` on the worker that
// opened it, with the ladder's progress rule. False when cancelled.
template <class PlaceOf, class Visit>
bool visitFiles(const std::vector<std::uint32_t>& order, const PlaceOf& placeOf, const FileDigest::Progress& progress,
                const FileDigest::CancelCheck& isCancelled, const Visit& visit) {
    std::mutex progressMutex;
    int finished = 0;
    const int total = static_cast<int>(order.size());
    const std::size_t perTake = filesPerTake(order.size());
    const std::size_t takes = (order.size() + perTake - 1) / perTake;
    concurrentReads(takes, [&](std::size_t take) {
        FolderCursor cursor;
        const std::size_t end = std::min(order.size(), (take + 1) * perTake);
        for (std::size_t position = take * perTake; position < end; ++position) {
            if (isCancelled && isCancelled()) return;
            const std::uint32_t index = order[position];
            if (auto file = cursor.open(placeOf(index))) visit(index, file->fd());
            if (progress) {
                int count;
                {
                    std::lock_guard lock(progressMutex);
                    count = ++finished;
                }
                if (count % 64 == 0 || count == total) progress(count, total);
            }
        }
    });
    return !(isCancelled && isCancelled());
}

std::vector<std::uint32_t> inOrder(std::size_t count) {
    std::vector<std::uint32_t> order(count);
    for (std::size_t index = 0; index < count; ++index) order[index] = static_cast<std::uint32_t>(index);
    return order;
}

// What the prefix rung reads of each file. Copies that are not identical
// almost always differ in their first page, and this rung reads every file
// of a shared length: a page there instead of 64 KiB is most of the ladder's
// reading saved. The whole rung still decides, so the answer is the same.
constexpr std::int64_t kPrefixRead = 4096;
// A quick hash of a file's first page; it only groups files, so it need
// not be a digest.
std::optional<std::uint64_t> prefixHash(int fd, std::int64_t length) {
    unsigned char* buffer = chunkBuffer();
    if (!buffer) return std::nullopt;
    const auto wanted = static_cast<std::size_t>(std::min(length, kPrefixRead));
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t read = ::pread(fd, buffer + got, wanted - got, static_cast<off_t>(got));
        if (read <= 0) return std::nullopt;
        got += static_cast<std::size_t>(read);
    }
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(buffer), got));
}

// The whole rung reads in steps this long: only these pages of the worker's
// buffer become resident, where a digest's one megabyte per worker would be
// most of what the ladder holds.
constexpr std::int64_t kWholeStep = 131'072;

// One file in the ladder: its candidate's position and the object measured.
struct Rung {
    std::uint32_t candidate;
    std::int64_t length;
    std::uint64_t device;
    std::uint64_t inode;
};

// The ladder over any list of candidates: `placeOf(i)` tells where
// candidate i lies.
template <class PlaceOf>
FileDigest::DuplicateTable climb(std::size_t count, const PlaceOf& placeOf, const FileDigest::Progress& progress,
                                 const FileDigest::CancelCheck& isCancelled) {
    FileDigest::DuplicateTable confirmed;
    std::size_t collisions = 0;
    auto finish = [&] {
        diskLog().info("duplicate ladder: {} files, {} length collisions, {} confirmed identical", count, collisions,
                       confirmed.entries.size());
        return std::move(confirmed);
    };

    // Measure: regular files of one byte or more, read as themselves (a link
    // is never hashed as its target).
    struct Seen {
        std::int64_t length = 0;  // 0: not taking part
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint32_t candidate = 0;
    };
    std::vector<Seen> seen(count);
    const std::size_t slice = 512;
    concurrentPerform((count + slice - 1) / slice, [&](std::size_t block) {
        FolderCursor cursor;
        const std::size_t end = std::min(count, (block + 1) * slice);
        for (std::size_t index = block * slice; index < end; ++index) {
            auto status = cursor.status(placeOf(index));
            seen[index].candidate = static_cast<std::uint32_t>(index);
            if (status && status->isRegular() && status->size >= 1) {
                seen[index].length = status->size;
                seen[index].device = status->device;
                seen[index].inode = status->inode;
            }
        }
    });
    std::erase_if(seen, [](const Seen& file) { return file.length == 0; });

    // Length rung. Two names of one file-system object (hard links) are one
    // file, kept under the name given first.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        return std::tie(a.length, a.device, a.inode, a.candidate) < std::tie(b.length, b.device, b.inode, b.candidate);
    });
    std::vector<Rung> collided;
    for (std::size_t first = 0; first < seen.size();) {
        std::size_t last = first + 1;
        while (last < seen.size() && seen[last].length == seen[first].length) ++last;
        std::size_t start = collided.size();
        for (std::size_t index = first; index < last; ++index) {
            bool sameObject = index > first && seen[index].device == seen[index - 1].device &&
                              seen[index].inode == seen[index - 1].inode;
            if (!sameObject) {
                collided.push_back(Rung{seen[index].candidate, seen[index].length, seen[index].device,
                                        seen[index].inode});
            }
        }
        if (collided.size() - start < 2) collided.resize(start);
        first = last;
    }
    std::vector<Seen>().swap(seen);  // "= {}" would keep the storage
    collisions = collided.size();
    if (collided.empty()) return finish();
    if (isCancelled && isCancelled()) return finish();

    // A file replaced or rewritten to another length since it was measured
    // is not the file the length rung matched: left out of the whole rung,
    // which alone confirms. The prefix rung only groups, so it reads without
    // asking.
    auto isMeasured = [](const Rung& file, int fd) {
        auto opened = FileStatus::readOpen(fd);
        return opened && opened->device == file.device && opened->inode == file.inode && opened->size == file.length;
    };

    // Prefix rung: a quick hash of each file's first page, read in the
    // candidates' order (which keeps a folder's files together). It only
    // sorts files into groups that may be equal; the whole rung compares.
    struct Prefixed {
        std::uint64_t hash = 0;
        std::uint32_t file = 0;  // index into the collided files
        bool made = false;
    };
    if (progress) progress(0, static_cast<int>(collided.size()));
    std::vector<Prefixed> prefixed(collided.size());
    {
        std::vector<std::uint32_t> order = inOrder(collided.size());
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return collided[a].candidate < collided[b].candidate; });
        const bool finished = visitFiles(
            order, [&](std::uint32_t index) { return placeOf(collided[index].candidate); }, progress, isCancelled,
            [&](std::uint32_t index, int fd) {
                if (auto hash = prefixHash(fd, collided[index].length)) prefixed[index] = {*hash, index, true};
            });
        if (!finished) return finish();
    }
    std::erase_if(prefixed, [](const Prefixed& file) { return !file.made; });
    std::sort(prefixed.begin(), prefixed.end(), [&](const Prefixed& a, const Prefixed& b) {
        return std::tie(collided[a.file].length, a.hash, a.file) < std::tie(collided[b.file].length, b.hash, b.file);
    });
    // The groups of two or more files with equal length and prefix hash,
    // one after another: group g is grouped[starts[g]] up to starts[g + 1].
    std::vector<Rung> grouped;
    std::vector<std::uint32_t> starts;
    for (std::size_t first = 0; first < prefixed.size();) {
        std::size_t last = first + 1;
        while (last < prefixed.size() && prefixed[last].hash == prefixed[first].hash &&
               collided[prefixed[last].file].length == collided[prefixed[first].file].length) {
            ++last;
        }
        if (last - first >= 2) {
            starts.push_back(static_cast<std::uint32_t>(grouped.size()));
            for (std::size_t index = first; index < last; ++index) grouped.push_back(collided[prefixed[index].file]);
        }
        first = last;
    }
    const std::size_t groups = starts.size();
    starts.push_back(static_cast<std::uint32_t>(grouped.size()));
    std::vector<Prefixed>().swap(prefixed);
    std::vector<Rung>().swap(collided);

    // Whole rung: each survivor's SHA-256, read once, in the candidates'
    // order so a folder's files are reached through one open folder; then
    // the files of a group sharing a digest are one set.
    std::vector<Sha256> digests(grouped.size());
    std::vector<bool> digested(grouped.size(), false);
    {
        std::vector<std::uint32_t> order = inOrder(grouped.size());
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return grouped[a].candidate < grouped[b].candidate; });
        std::mutex digestedMutex;  // vector<bool> packs neighbours into one word
        const bool finished = visitFiles(
            order, [&](std::uint32_t index) { return placeOf(grouped[index].candidate); }, nullptr, isCancelled,
            [&](std::uint32_t index, int fd) {
                if (!isMeasured(grouped[index], fd)) return;
                if (auto digest = hashFile(fd, 0, true, isCancelled, kWholeStep, grouped[index].length)) {
                    digests[index] = *digest;
                    std::lock_guard lock(digestedMutex);
                    digested[index] = true;
                }
            });
        if (!finished) return finish();
    }
    std::vector<std::uint32_t> members;
    for (std::size_t group = 0; group < groups; ++group) {
        members.clear();
        for (std::uint32_t file = starts[group]; file < starts[group + 1]; ++file) {
            if (digested[file]) members.push_back(file);
        }
        std::sort(members.begin(), members.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return std::tie(digests[a], a) < std::tie(digests[b], b); });
        for (std::size_t first = 0; first < members.size();) {
            std::size_t last = first + 1;
            while (last < members.size() && digests[members[last]] == digests[members[first]]) ++last;
            if (last - first >= 2) {
                const auto digest = static_cast<std::uint32_t>(confirmed.digests.size());
                confirmed.digests.push_back({grouped[members[first]].length, digests[members[first]]});
                for (std::size_t index = first; index < last; ++index) {
                    confirmed.entries.push_back({grouped[members[index]].candidate, digest});
                }
            }
            first = last;
        }
    }
    return finish();
}

}  // namespace

std::optional<std::string> FileDigest::digest(const std::string& path, std::int64_t prefix, bool wholeContent,
                                              const CancelCheck& isCancelled) {
    auto value = rawDigest(path, prefix, wholeContent, isCancelled);
    if (!value) return std::nullopt;
    return digestText(*value);
}

std::vector<std::pair<std::size_t, std::string>> FileDigest::digestAll(const std::vector<Measured>& files,
                                                                       std::int64_t prefix, bool wholeContent,
                                                                       const Progress& progress,
                                                                       const CancelCheck& isCancelled) {
    auto placeOf = [&](std::uint32_t index) { return placeOfPath(files[index].file.path); };
    std::mutex resultsMutex;
    std::vector<std::pair<std::size_t, std::string>> results;
    bool finished = visitFiles(inOrder(files.size()), placeOf, progress, isCancelled, [&](std::uint32_t index, int fd) {
        auto digest = hashFile(fd, prefix, wholeContent, isCancelled);
        if (!digest) return;
        std::string text = digestText(*digest);
        std::lock_guard lock(resultsMutex);
        results.emplace_back(index, std::move(text));
    });
    if (!finished) return {};
    return results;
}

std::string FileDigest::DuplicateTable::key(std::uint32_t digest) const {
    return groupKey(digests[digest].length, digestText(digests[digest].sha256));
}

namespace {

template <class PathOf>
std::unordered_map<std::string, std::string> byPath(const FileDigest::DuplicateTable& table, const PathOf& pathOf) {
    std::unordered_map<std::string, std::string> confirmed;
    confirmed.reserve(table.entries.size());
    for (const auto& entry : table.entries) confirmed[pathOf(entry.item)] = table.key(entry.digest);
    return confirmed;
}

}  // namespace

std::unordered_map<std::string, std::string> FileDigest::confirmIdentical(
    const std::vector<FileCandidate>& candidates, const Progress& progress, const CancelCheck& isCancelled) {
    auto placeOf = [&](std::size_t index) { return placeOfPath(candidates[index].path); };
    return byPath(climb(candidates.size(), placeOf, progress, isCancelled),
                  [&](std::size_t index) { return candidates[index].path; });
}

FileDigest::DuplicateTable FileDigest::identicalFiles(const InventoryItems& items, const Progress& progress,
                                                      const CancelCheck& isCancelled) {
    auto placeOf = [&](std::size_t index) {
        auto [folder, name] = items.pathParts(index);
        return Place{folder, name};
    };
    return climb(items.size(), placeOf, progress, isCancelled);
}

std::unordered_map<std::string, std::string> FileDigest::confirmIdentical(const InventoryItems& items,
                                                                        const Progress& progress,
                                                                        const CancelCheck& isCancelled) {
    return byPath(identicalFiles(items, progress, isCancelled), [&](std::size_t index) { return items.path(index); });
}

}  // namespace vantry
