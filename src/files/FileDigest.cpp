#include "files/FileDigest.h"

#include "files/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>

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

std::optional<std::string> FileDigest::digest(const std::string& path, std::int64_t prefix, bool wholeContent,
                                              const CancelCheck& isCancelled) {
    QuietFile file(path, false);
    if (!file.isOpen()) return std::nullopt;
    off_t end = ::lseek(file.fd(), 0, SEEK_END);
    if (end < 0) return std::nullopt;
    if (::lseek(file.fd(), 0, SEEK_SET) != 0) return std::nullopt;
    const std::int64_t wanted = wholeContent ? end : std::min<std::int64_t>(end, prefix);

    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), sha256(), nullptr) != 1) return std::nullopt;
    auto& buffer = chunkBuffer();
    std::int64_t hashed = 0;
    while (hashed < wanted) {
        if (isCancelled && isCancelled()) return std::nullopt;
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(wanted - hashed, chunkLength));
        ssize_t got = ::read(file.fd(), buffer.data(), size);
        if (got <= 0) break;
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got));
        hashed += got;
    }
    if (hashed != wanted) return std::nullopt;
    std::array<unsigned char, 32> value{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), value.data(), &length) != 1 || length != 32) return std::nullopt;
    return digestText(value);
}

std::vector<std::pair<std::size_t, std::string>> FileDigest::digestAll(const std::vector<Measured>& files,
                                                                       std::int64_t prefix, bool wholeContent,
                                                                       const Progress& progress,
                                                                       const CancelCheck& isCancelled) {
    std::vector<std::pair<std::size_t, std::string>> results;
    if (files.empty()) return results;
    std::mutex resultsMutex;
    std::mutex progressMutex;
    int finished = 0;
    const int total = static_cast<int>(files.size());
    concurrentPerform(files.size(), [&](std::size_t index) {
        if (isCancelled && isCancelled()) return;
        auto value = digest(files[index].file.path, prefix, wholeContent, isCancelled);
        if (value) {
            std::lock_guard lock(resultsMutex);
            results.emplace_back(index, std::move(*value));
        }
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
    return results;
}

std::unordered_map<std::string, std::string> FileDigest::confirmIdentical(
    const std::vector<FileCandidate>& candidates, const Progress& progress, const CancelCheck& isCancelled) {
    std::unordered_map<std::string, std::string> confirmed;

    // Measure: regular files of one byte or more, read as themselves (a link
    // is never hashed as its target), one entry per file-system object.
    std::vector<std::optional<FileStatus>> statuses(candidates.size());
    const std::size_t slice = 512;
    concurrentPerform((candidates.size() + slice - 1) / slice, [&](std::size_t part) {
        const std::size_t end = std::min(candidates.size(), (part + 1) * slice);
        for (std::size_t index = part * slice; index < end; ++index) {
            auto status = FileStatus::read(candidates[index].path);
            if (status) statuses[index] = *status;
        }
    });
    std::vector<Measured> measured;
    std::set<std::pair<std::uint64_t, std::uint64_t>> objects;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const auto& status = statuses[index];
        if (!status || !status->isRegular() || status->size < 1) continue;
        if (!objects.emplace(status->device, status->inode).second) continue;
        measured.push_back(Measured{candidates[index], status->size});
    }
    statuses.clear();

    auto finish = [&](std::size_t collisions) {
        diskLog().info("duplicate ladder: {} files, {} length collisions, {} confirmed identical", candidates.size(),
                       collisions, confirmed.size());
        return confirmed;
    };

    // Length rung.
    std::map<std::int64_t, std::vector<std::size_t>> byLength;
    for (std::size_t index = 0; index < measured.size(); ++index) byLength[measured[index].length].push_back(index);
    std::vector<Measured> collided;
    for (const auto& [length, members] : byLength) {
        if (members.size() < 2) continue;
        for (std::size_t index : members) collided.push_back(std::move(measured[index]));
    }
    measured.clear();
    if (collided.empty()) return finish(0);
    if (isCancelled && isCancelled()) return finish(collided.size());

    // Prefix rung.
    if (progress) progress(0, static_cast<int>(collided.size()));
    auto prefixes = digestAll(collided, prefixLength, false, progress, isCancelled);
    std::unordered_map<std::string, std::vector<std::size_t>> byPrefix;
    for (auto& [index, value] : prefixes) byPrefix[groupKey(collided[index].length, value)].push_back(index);
    std::vector<Measured> survivors;
    for (const auto& [key, members] : byPrefix) {
        if (members.size() < 2) continue;
        for (std::size_t index : members) survivors.push_back(collided[index]);
    }

    // Whole rung.
    auto wholes = digestAll(survivors, prefixLength, true, {}, isCancelled);
    std::unordered_map<std::string, std::vector<std::size_t>> byWhole;
    for (auto& [index, value] : wholes) byWhole[groupKey(survivors[index].length, value)].push_back(index);
    for (const auto& [key, members] : byWhole) {
        if (members.size() < 2) continue;
        for (std::size_t index : members) confirmed[survivors[index].file.path] = key;
    }
    return finish(collided.size());
}

}  // namespace vantry
