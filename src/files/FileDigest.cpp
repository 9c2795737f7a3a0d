#include "files/FileDigest.h"

#include "files/ConcurrentReads.h"
#include "files/FolderDescent.h"
#include "files/InventoryItems.h"
#include "platform/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <tuple>

namespace vantry {

namespace {

const Log& diskLog() {
    static const Log log("disk");
    return log;
}

const EVP_MD* sha256() {
    static EVP_MD* algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return algorithm ? algorithm : EVP_sha256();
}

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

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// One reading buffer per worker thread, so hashing never allocates per file.
std::vector<unsigned char>& chunkBuffer() {
    thread_local std::vector<unsigned char> buffer(static_cast<std::size_t>(FileDigest::chunkLength));
    return buffer;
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
EVP_MD_CTX* threadContext() {
    thread_local std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    return context.get();
}

std::optional<Sha256> rawDigest(const std::string& path, std::int64_t prefix, bool wholeContent,
                                const FileDigest::CancelCheck& isCancelled) {
    // A deep file is reached through its folders, like the walk reached it.
    auto file = openQuietly(path, false);
    if (!file) return std::nullopt;
    off_t end = ::lseek(file->fd(), 0, SEEK_END);
    if (end < 0) return std::nullopt;
    const std::int64_t wanted = wholeContent ? end : std::min<std::int64_t>(end, prefix);

    EVP_MD_CTX* context = threadContext();
    if (!context || EVP_DigestInit_ex(context, sha256(), nullptr) != 1) return std::nullopt;
    auto& buffer = chunkBuffer();
    std::int64_t hashed = 0;
    while (hashed < wanted) {
        if (isCancelled && isCancelled()) return std::nullopt;
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(wanted - hashed, FileDigest::chunkLength));
        ssize_t got = ::pread(file->fd(), buffer.data(), size, hashed);
        if (got <= 0) break;
        EVP_DigestUpdate(context, buffer.data(), static_cast<std::size_t>(got));
        hashed += got;
    }
    if (hashed != wanted) return std::nullopt;
    Sha256 value{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, value.data(), &length) != 1 || length != 32) return std::nullopt;
    return value;
}

// Digests of the files by position (nothing where a digest failed), with the
// ladder's progress rule; empty when cancelled. `pathOf(i, scratch)` gives
// the path of file i.
template <class PathOf>
std::vector<std::optional<Sha256>> digestFiles(std::size_t count, const PathOf& pathOf, std::int64_t prefix,
                                               bool wholeContent, const FileDigest::Progress& progress,
                                               const FileDigest::CancelCheck& isCancelled) {
    std::vector<std::optional<Sha256>> digests(count);
    if (count == 0) return digests;
    std::mutex progressMutex;
    int finished = 0;
    const int total = static_cast<int>(count);
    concurrentReads(count, [&](std::size_t index) {
        if (isCancelled && isCancelled()) return;
        thread_local std::string scratch;
        digests[index] = rawDigest(pathOf(index, scratch), prefix, wholeContent, isCancelled);
        if (progress) {
            int done;
            {
                std::lock_guard lock(progressMutex);
                done = ++finished;
            }
            if (done % 64 == 0 || done == total) progress(done, total);
        }
    });
    if (isCancelled && isCancelled()) return {};
    return digests;
}

// One file in the ladder: its candidate's position and its measured length.
struct Rung {
    std::uint32_t candidate;
    std::int64_t length;
};

// The ladder over any list of candidates; `pathOf(i, scratch)` gives the
// path of candidate i.
template <class PathOf>
std::unordered_map<std::string, std::string> climb(std::size_t count, const PathOf& pathOf,
                                                   const FileDigest::Progress& progress,
                                                   const FileDigest::CancelCheck& isCancelled) {
    std::unordered_map<std::string, std::string> confirmed;
    std::size_t collisions = 0;
    auto finish = [&] {
        diskLog().info("duplicate ladder: {} files, {} length collisions, {} confirmed identical", count, collisions,
                       confirmed.size());
        return confirmed;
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
        std::string scratch;
        const std::size_t end = std::min(count, (block + 1) * slice);
        for (std::size_t index = block * slice; index < end; ++index) {
            auto status = statusAt(pathOf(index, scratch));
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
            if (!sameObject) collided.push_back(Rung{seen[index].candidate, seen[index].length});
        }
        if (collided.size() - start < 2) collided.resize(start);
        first = last;
    }
    seen = {};
    collisions = collided.size();
    if (collided.empty()) return finish();
    if (isCancelled && isCancelled()) return finish();

    // One rung: digests of the files, then the runs of two or more files with
    // equal length and digest, in that order.
    struct Hashed {
        Rung file;
        Sha256 digest;
    };
    auto rung = [&](const std::vector<Rung>& files, bool wholeContent, const FileDigest::Progress& report) {
        auto fileOf = [&](std::size_t index, std::string& scratch) -> const std::string& {
            return pathOf(files[index].candidate, scratch);
        };
        auto digests = digestFiles(files.size(), fileOf, FileDigest::prefixLength, wholeContent, report, isCancelled);
        std::vector<Hashed> hashed;
        hashed.reserve(files.size());
        for (std::size_t index = 0; index < digests.size(); ++index) {
            if (digests[index]) hashed.push_back(Hashed{files[index], *digests[index]});
        }
        std::sort(hashed.begin(), hashed.end(), [](const Hashed& a, const Hashed& b) {
            return std::tie(a.file.length, a.digest, a.file.candidate) <
                   std::tie(b.file.length, b.digest, b.file.candidate);
        });
        std::vector<Hashed> kept;
        for (std::size_t first = 0; first < hashed.size();) {
            std::size_t last = first + 1;
            while (last < hashed.size() && hashed[last].file.length == hashed[first].file.length &&
                   hashed[last].digest == hashed[first].digest) {
                ++last;
            }
            if (last - first >= 2) kept.insert(kept.end(), hashed.begin() + first, hashed.begin() + last);
            first = last;
        }
        return kept;
    };

    // Prefix rung, then the whole rung over its survivors.
    if (progress) progress(0, static_cast<int>(collided.size()));
    std::vector<Hashed> prefixed = rung(collided, false, progress);
    collided = {};
    std::vector<Rung> survivors;
    survivors.reserve(prefixed.size());
    for (const auto& file : prefixed) survivors.push_back(file.file);
    prefixed = {};
    std::string scratch;
    for (const auto& file : rung(survivors, true, {})) {
        confirmed[pathOf(file.file.candidate, scratch)] = groupKey(file.file.length, digestText(file.digest));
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
    auto pathOf = [&](std::size_t index, std::string&) -> const std::string& { return files[index].file.path; };
    auto digests = digestFiles(files.size(), pathOf, prefix, wholeContent, progress, isCancelled);
    std::vector<std::pair<std::size_t, std::string>> results;
    for (std::size_t index = 0; index < digests.size(); ++index) {
        if (digests[index]) results.emplace_back(index, digestText(*digests[index]));
    }
    return results;
}

std::unordered_map<std::string, std::string> FileDigest::confirmIdentical(
    const std::vector<FileCandidate>& candidates, const Progress& progress, const CancelCheck& isCancelled) {
    auto pathOf = [&](std::size_t index, std::string&) -> const std::string& { return candidates[index].path; };
    return climb(candidates.size(), pathOf, progress, isCancelled);
}

std::unordered_map<std::string, std::string> FileDigest::confirmIdentical(const InventoryItems& items,
                                                                        const Progress& progress,
                                                                        const CancelCheck& isCancelled) {
    auto pathOf = [&](std::size_t index, std::string& scratch) -> const std::string& {
        scratch = items.path(index);
        return scratch;
    };
    return climb(items.size(), pathOf, progress, isCancelled);
}

}  // namespace vantry
