#pragma once

#include "base/Outcome.h"
#include "files/FileCandidate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantry {

class InventoryItems;

// Decides which files are byte-for-byte identical, reading as little as it
// can: equal lengths first, then a quick hash of the first page, then the
// SHA-256 of the whole content (taken from the first read when that held
// the whole file, so such a file is opened once). Two names of one file
// (hard links, or a link and its target) are never reported as copies of
// each other.
struct FileDigest {
    // One regular file in the ladder: the candidate as given and its length
    // when the ladder began (1 or more).
    struct Measured {
        FileCandidate file;
        std::int64_t length = 0;
    };

    // (done, total); may be called from several worker threads at once.
    using Progress = std::function<void(int done, int total)>;
    using CancelCheck = std::function<bool()>;
    // Whether files can be digested now; empty: whether the digest module
    // loads (platform/DigestModule.h). Asked only when two files reach the
    // whole rung.
    using HashingCheck = std::function<bool()>;

    static constexpr std::int64_t prefixLength = 65'536;

    // The files confirmed identical to at least one other, by their place in
    // the list given, and the digest each shares with its set: one small
    // row a file, one digest a set.
    struct DuplicateTable {
        struct Entry {
            std::uint32_t item = 0;    // position in the list given
            std::uint32_t digest = 0;  // position in `digests`
        };
        struct Digest {
            std::int64_t length = 0;
            std::array<unsigned char, 32> sha256{};
        };
        std::vector<Entry> entries;  // a set's files one after another, each set in turn
        std::vector<Digest> digests;
        // The files that share a length and a first page with another but
        // could not be compared, by their place in the list given, and how
        // the comparing went: done, nothing to compare, or unavailable (the
        // digest module is missing) — never taken for "no copies".
        std::vector<std::uint32_t> uncompared;
        Outcome comparison = Outcome::nothing();

        // "<length>-<whole-content digest>", the text a set is known by.
        std::string key(std::uint32_t digest) const;
    };
    static DuplicateTable identicalFiles(const InventoryItems& items, const Progress& progress,
                                         const CancelCheck& isCancelled, const HashingCheck& hashing = {});

    // The ladder's answer with what it could not decide: the copies by path
    // (as confirmIdentical), the paths it could not compare, and how the
    // comparing went.
    struct Compared {
        std::unordered_map<std::string, std::string> identical;
        std::vector<std::string> uncompared;
        Outcome comparison = Outcome::nothing();
    };
    static Compared compare(const std::vector<FileCandidate>& candidates, const Progress& progress,
                            const CancelCheck& isCancelled, const HashingCheck& hashing = {});

    // Path -> "<length>-<whole-content digest>" for every file confirmed
    // identical to at least one other; empty when cancelled. Blocks.
    static std::unordered_map<std::string, std::string> confirmIdentical(const std::vector<FileCandidate>& candidates,
                                                                        const Progress& progress,
                                                                        const CancelCheck& isCancelled);
    // The same over an inventory as a walk returned it, without a candidate
    // record per file.
    static std::unordered_map<std::string, std::string> confirmIdentical(const InventoryItems& items,
                                                                        const Progress& progress,
                                                                        const CancelCheck& isCancelled);

    // (index, digest text) for every file whose digest could be made, in the
    // order they finished; empty when cancelled. Progress after every 64
    // files and at the last.
    static std::vector<std::pair<std::size_t, std::string>> digestAll(const std::vector<Measured>& files,
                                                                      std::int64_t prefix, bool wholeContent,
                                                                      const Progress& progress,
                                                                      const CancelCheck& isCancelled);

    // The digest text of a file's first `prefix` bytes (or its whole content);
    // nothing when it cannot be read in full. Never reads through a link and
    // never moves the file's access time; reaches a file below the path
    // length limit through its folders.
    static std::optional<std::string> digest(const std::string& path, std::int64_t prefix, bool wholeContent,
                                             const CancelCheck& isCancelled);
};

// The bytes of a SHA-256 digest as two-character lower-case hex strings.
std::vector<std::string> hexByteStrings(std::span<const unsigned char, 32> digest);

}  // namespace vantry
