#include "files/FileDigest.h"

#include "platform/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_set>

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
    QuietFile file(path, false);
    if (!file.isOpen()) return std::nullopt;
    off_t end = ::lseek(file.fd(), 0, SEEK_END);
    if (end < 0) return std::nullopt;
    const std::int64_t wanted = wholeContent ? end : std::min<std::int64_t>(end, prefix);

    EVP_MD_CTX* context = threadContext();
    if (!context || EVP_DigestInit_ex(context, sha256(), nullptr) != 1) return std::nullopt;
    auto& buffer = chunkBuffer();
    std::int64_t hashed = 0;
    while (hashed < wanted) {
        if (isCancelled && isCancelled()) return std::nullopt;
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(wanted - hashed, FileDigest::chunkLength));
        ssize_t got = ::pread(file.fd(), buffer.data(), size, hashed);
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

// Digests of the given paths by position (nothing where a digest failed),
// with the ladder's progress rule; empty when cancelled.
std::vector<std::optional<Sha256>> digestPaths(const std::vector<const std::string*>& paths, std::int64_t prefix,
                                               bool wholeContent, const FileDigest::Progress& progress,
                                               const FileDigest::CancelCheck& isCancelled) {
    std::vector<std::optional<Sha256>> digests(paths.size());
    if (paths.empty()) return digests;
    std::mutex progressMutex;
    int finished = 0;
    const int total = static_cast<int>(paths.size());
    concurrentPerform(paths.size(), [&](std::size_t index) {
        if (isCancelled && isCancelled()) return;
        digests[index] = rawDigest(*paths[index], prefix, wholeContent, isCancelled);
        if (progress) {
            int count;
            {
                std::lock_guard lock(progressMutex);
                count = ++finished;
            }
            if (count % 64 == 0 || count == total) progress(count, total);
        }
    });
    if (isCancelled && isCancelled()) return {};
    return digests;
}

struct DevIno {
    std::uint64_t device;
    std::uint64_t inode;
    bool operator==(const DevIno&) const = default;
};
struct DevInoHash {
    std::size_t operator()(const DevIno& key) const { return std::hash<std::uint64_t>{}(key.inode * 31 + key.device); }
};

// One file in the ladder: its candidate's position and its measured length.
struct Rung {
    std::size_t candidate;
    std::int64_t length;
    Sha256 digest{};
};

// The members of every run of two or more equal elements of a sorted list.
template <class Same>
std::vector<Rung> runsOfTwoOrMore(const std::vector<Rung>& sorted, Same same) {
    std::vector<Rung> kept;
    for (std::size_t first = 0; first < sorted.size();) {
        std::size_t last = first + 1;
        while (last < sorted.size() && same(sorted[first], sorted[last])) ++last;
        if (last - first >= 2) kept.insert(kept.end(), sorted.begin() + first, sorted.begin() + last);
        first = last;
    }
    return kept;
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
    std::vector<const std::string*> paths;
    paths.reserve(files.size());
    for (const auto& file : files) paths.push_back(&file.file.path);
    auto digests = digestPaths(paths, prefix, wholeContent, progress, isCancelled);
    std::vector<std::pair<std::size_t, std::string>> results;
    for (std::size_t index = 0; index < digests.size(); ++index) {
        if (digests[index]) results.emplace_back(index, digestText(*digests[index]));
    }
    return results;
}

std::unordered_map<std::string, std::string> FileDigest::confirmIdentical(
    const std::vector<FileCandidate>& candidates, const Progress& progress, const CancelCheck& isCancelled) {
    std::unordered_map<std::string, std::string> confirmed;
    std::size_t collisions = 0;
    auto finish = [&] {
        diskLog().info("duplicate ladder: {} files, {} length collisions, {} confirmed identical", candidates.size(),
                       collisions, confirmed.size());
        return confirmed;
    };

    // Measure: regular files of one byte or more, read as themselves (a link
    // is never hashed as its target), one entry per file-system object.
    struct Seen {
        bool regular = false;
        DevIno object{};
        std::int64_t length = 0;
    };
    std::vector<Seen> seen(candidates.size());
    const std::size_t slice = 512;
    concurrentPerform((candidates.size() + slice - 1) / slice, [&](std::size_t block) {
        const std::size_t end = std::min(candidates.size(), (block + 1) * slice);
        for (std::size_t index = block * slice; index < end; ++index) {
            auto status = FileStatus::read(candidates[index].path);
            if (status && status->isRegular() && status->size >= 1) {
                seen[index] = Seen{true, DevIno{status->device, status->inode}, status->size};
            }
        }
    });
    std::vector<Rung> measured;
    measured.reserve(candidates.size());
    {
        std::unordered_set<DevIno, DevInoHash> objects;
        objects.reserve(candidates.size());
        for (std::size_t index = 0; index < candidates.size(); ++index) {
            if (seen[index].regular && objects.insert(seen[index].object).second) {
                measured.push_back(Rung{index, seen[index].length});
            }
        }
    }
    seen = {};

    // Length rung.
    std::stable_sort(measured.begin(), measured.end(),
                     [](const Rung& a, const Rung& b) { return a.length < b.length; });
    std::vector<Rung> collided =
        runsOfTwoOrMore(measured, [](const Rung& a, const Rung& b) { return a.length == b.length; });
    measured = {};
    collisions = collided.size();
    if (collided.empty()) return finish();
    if (isCancelled && isCancelled()) return finish();

    auto rung = [&](std::vector<Rung>& files, bool wholeContent, const Progress& report) {
        std::vector<const std::string*> paths;
        paths.reserve(files.size());
        for (const auto& file : files) paths.push_back(&candidates[file.candidate].path);
        auto digests = digestPaths(paths, prefixLength, wholeContent, report, isCancelled);
        std::vector<Rung> hashed;
        hashed.reserve(files.size());
        for (std::size_t index = 0; index < digests.size(); ++index) {
            if (!digests[index]) continue;
            files[index].digest = *digests[index];
            hashed.push_back(files[index]);
        }
        std::sort(hashed.begin(), hashed.end(), [](const Rung& a, const Rung& b) {
            return a.length != b.length ? a.length < b.length : a.digest < b.digest;
        });
        return runsOfTwoOrMore(hashed, [](const Rung& a, const Rung& b) {
            return a.length == b.length && a.digest == b.digest;
        });
    };

    // Prefix rung, then the whole rung over its survivors.
    if (progress) progress(0, static_cast<int>(collided.size()));
    std::vector<Rung> survivors = rung(collided, false, progress);
    collided = {};
    std::vector<Rung> identical = rung(survivors, true, {});
    for (const auto& file : identical) {
        confirmed[candidates[file.candidate].path] = groupKey(file.length, digestText(file.digest));
    }
    return finish();
}

}  // namespace vantry
