/*
 * Reads open files into one buffer per thread and hashes or compares the bytes that land there.
 * That buffer links the calls: readPage fills it, pageHash and hashHeld then work on what it left,
 * and compareContent takes a short first file straight from it. Such a sequence must stay on one
 * thread, with no other read into the buffer in between. The hashing context is per thread too, so
 * each digest restarts it before adding bytes.
 */
#include "files/DigestReads.h"

#include "files/DigestWorkerBuffers.h"
#include "platform/DigestModule.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace vantry::digestReads {

using digestWorker::HashContext;
using digestWorker::threadContext;

namespace {

// Reads `size` bytes at `offset` in full; false on a short or failed read.
bool readFully(int fd, unsigned char* into, std::size_t size, std::int64_t offset) {
    // A read may return fewer bytes than asked, so the loop continues from where the last one
    // stopped. End of file counts as failure, since callers compare or hash the full size.
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = ::pread(fd, into + got, size - got, static_cast<off_t>(offset) + got);
        if (read <= 0) return false;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

}  // namespace

unsigned char* chunkBuffer() {
    return digestWorker::chunkBuffer<static_cast<std::size_t>(kChunkLength)>();
}

std::optional<Sha256> hashFile(int fd, std::int64_t prefix, bool wholeContent,
                               const CancelCheck& isCancelled,
                               std::int64_t step,
                               std::optional<std::int64_t> currentLength,
                               unsigned char* into) {
    // Seeking moves the descriptor's position, which does not matter here: every read names its
    // own offset.
    const off_t end = currentLength ? static_cast<off_t>(*currentLength) : ::lseek(fd, 0, SEEK_END);
    if (end < 0) return std::nullopt;
    // With a prefix of 4096, a 100-byte file wants 100 bytes and a 10,000-byte file wants 4096.
    const std::int64_t wanted = wholeContent ? end : std::min<std::int64_t>(end, prefix);

    const HashContext& hashing = threadContext();
    const DigestModule* module = hashing.module();
    void* context = hashing.get();
    if (!module || !module->sha256Begin(context)) return std::nullopt;
    // Whichever buffer is used must hold at least `step` bytes, because one read may fill that
    // much.
    unsigned char* buffer = into ? into : chunkBuffer();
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
    // A file that shrank since its length was taken ends the loop early and gets no digest, rather
    // than the digest of a part. Bytes appended meanwhile are not read.
    if (hashed != wanted) return std::nullopt;
    Sha256 value{};
    if (!module->sha256End(context, value.data())) return std::nullopt;
    return value;
}

std::optional<std::size_t> readPage(int fd, std::int64_t length) {
    unsigned char* buffer = chunkBuffer();
    if (!buffer) return std::nullopt;
    // An empty file wants 0 bytes and returns a present 0, distinct from the empty result of a
    // failed read.
    const auto wanted = static_cast<std::size_t>(std::min(length, kPrefixRead));
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t read = ::pread(fd, buffer + got, wanted - got, static_cast<off_t>(got));
        if (read <= 0) return std::nullopt;
        got += static_cast<std::size_t>(read);
    }
    return got;
}

std::uint32_t pageHash(std::size_t size) {
    const auto hash = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(chunkBuffer()), size));
    // The upper half is folded into the lower, then the lowest bit is set to keep the result off
    // 0: folded values 8 and 9 both become 9.
    return static_cast<std::uint32_t>(hash ^ (hash >> 32)) | 1u;
}

std::uint32_t pageHashOf(const Sha256& digest) {
    std::uint32_t hash = 0;
    std::memcpy(&hash, digest.data(), sizeof hash);
    return hash | 1u;
}

std::optional<Sha256> hashHeld(std::int64_t length) {
    const HashContext& hashing = threadContext();
    const DigestModule* module = hashing.module();
    void* context = hashing.get();
    unsigned char* buffer = chunkBuffer();
    // Lengths above one page are rejected because readPage leaves no more than that in the buffer.
    if (!module || !buffer || length < 0 || length > kPrefixRead || !module->sha256Begin(context)) return std::nullopt;
    Sha256 value{};
    if (!module->sha256Add(context, buffer, static_cast<std::size_t>(length)) ||
        !module->sha256End(context, value.data())) {
        return std::nullopt;
    }
    return value;
}

Comparison compareContent(int firstFd, int secondFd, std::int64_t length, const CancelCheck& isCancelled) {
    unsigned char* first = chunkBuffer();
    if (!first) return Comparison::firstFailed;
    unsigned char* second = first + kWholeStep;
    // Up to 65,536 bytes the first file is not read at all, so its content must already be in the
    // buffer. A 150,000-byte pair is read in steps of 65,536, 65,536 and 18,928 bytes.
    const bool firstHeld = length <= kWholeStep;
    for (std::int64_t offset = 0; offset < length; offset += kWholeStep) {
        if (isCancelled && isCancelled()) return Comparison::secondFailed;
        const auto size = static_cast<std::size_t>(std::min(length - offset, kWholeStep));
        if (!firstHeld && !readFully(firstFd, first, size, offset)) return Comparison::firstFailed;
        if (!readFully(secondFd, second, size, offset)) return Comparison::secondFailed;
        if (std::memcmp(first, second, size) != 0) return Comparison::different;
    }
    return Comparison::same;
}

HashedBeside hashBeside(int firstFd, int secondFd, std::int64_t length, const CancelCheck& isCancelled) {
    HashedBeside result;
    const HashContext& hashing = threadContext();
    const DigestModule* module = hashing.module();
    void* context = hashing.get();
    unsigned char* first = chunkBuffer();
    if (!module || !first || !module->sha256Begin(context)) return result;
    unsigned char* second = first + kWholeStep;
    Comparison compared = Comparison::same;
    for (std::int64_t offset = 0; offset < length; offset += kWholeStep) {
        if (isCancelled && isCancelled()) return result;
        const auto size = static_cast<std::size_t>(std::min(length - offset, kWholeStep));
        if (!readFully(firstFd, first, size, offset) || !module->sha256Add(context, first, size)) return result;
        // Once the second file has differed or failed it is no longer read, but the loop goes on
        // because the first file's digest still needs every step.
        if (compared != Comparison::same) continue;
        if (!readFully(secondFd, second, size, offset)) {
            compared = Comparison::secondFailed;
        } else if (std::memcmp(first, second, size) != 0) {
            compared = Comparison::different;
        }
    }
    Sha256 value{};
    if (!module->sha256End(context, value.data())) return result;
    result.digest = value;
    result.second = compared;
    return result;
}

}  // namespace vantry::digestReads
