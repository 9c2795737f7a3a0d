#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// The reads of the duplicate ladder's rungs: a file's hash, its first page's
// quick hash, and two open files compared or hashed side by side, all through
// the worker's own buffer.
namespace vantry::digestReads {

using Sha256 = std::array<unsigned char, 32>;
using CancelCheck = std::function<bool()>;

// The most a whole-file digest reads at once, into the worker's buffer.
constexpr std::int64_t kChunkLength = 1'048'576;

// The worker's reading buffer: kChunkLength bytes, its first and
// second kWholeStep holding two files side by side.
unsigned char* chunkBuffer();

// Hashes an open file's first `prefix` bytes, or all of it, reading `step`
// bytes at a time into the worker's buffer. The length is the file's as it
// is now: sought to its end unless the caller has just read its status.
std::optional<Sha256> hashFile(int fd, std::int64_t prefix, bool wholeContent,
                               const CancelCheck& isCancelled,
                               std::int64_t step = kChunkLength,
                               std::optional<std::int64_t> currentLength = std::nullopt,
                               unsigned char* into = nullptr);

// What the prefix rung reads of each file. Copies that are not identical
// almost always differ in their first page, and this rung reads every file
// of a shared length: a page there instead of 64 KiB is most of the ladder's
// reading saved. The whole rung still decides, so the answer is the same.
constexpr std::int64_t kPrefixRead = 4096;
// Reads a file's first page (all of a shorter one) into the worker's
// buffer: the bytes read, none on a short read.
std::optional<std::size_t> readPage(int fd, std::int64_t length);
// A quick hash of the `size` bytes the last readPage left; it only groups
// files, so it need not be a digest, nor wide: two pages that share 31 bits
// of it only cost the whole rung a comparison. Never 0, which stands for
// "not read".
std::uint32_t pageHash(std::size_t size);
// The quick hash of a file the page holds whole, taken from its digest: the
// page is hashed once. Files grouped by it are the ones grouped by their
// digests, and a file with no digest is in no set whatever its group.
std::uint32_t pageHashOf(const Sha256& digest);
// The SHA-256 of the first `length` bytes the last prefix read left in the
// worker's buffer: a file of one page is digested from that read alone.
std::optional<Sha256> hashHeld(std::int64_t length);

// The whole rung reads in steps this long, two files side by side in the
// worker's buffer: only these pages of it become resident, where a digest's
// one megabyte per worker would be most of what the ladder holds.
constexpr std::int64_t kWholeStep = 65'536;

enum class Comparison { same, different, firstFailed, secondFailed };

// Whether two open files of `length` bytes hold the same bytes; the first
// one's content is already in the buffer's first step when it fits one.
Comparison compareContent(int firstFd, int secondFd, std::int64_t length, const CancelCheck& isCancelled);

// The first file of a group hashed in one pass that also compares the next
// one with it, so neither is read twice. The first's last step stays in the
// buffer's first half, as hashing alone leaves it.
struct HashedBeside {
    std::optional<Sha256> digest;  // the first file's; none when it could not be read in full
    Comparison second = Comparison::secondFailed;
};
HashedBeside hashBeside(int firstFd, int secondFd, std::int64_t length, const CancelCheck& isCancelled);

}  // namespace vantry::digestReads
