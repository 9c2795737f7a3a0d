#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What an archive holds, read in this process from a quiet descriptor
// (platform/QuietFile.h: looking leaves the access time as it was) through
// the archive module, without extracting anything: the first 40 entries with
// their sizes (a kept folder with what the archive holds under it), the count
// and the total of all. Disk images are never mounted
// or listed. Every call is independent and blocks its thread while the
// archive is read (at most 10 s).
class ArchivePeek {
public:
    enum class Format { zip, tar, diskImage };

    struct Entry {
        std::string name;                   // as stored, without surrounding blanks; folders keep their "/"
        std::optional<std::int64_t> bytes;  // uncompressed; unknown for a device or when the header gives none
        // A kept folder's (a name ending in "/"): the known sizes of every
        // entry of the archive under it, kept or not, saturating; none for
        // anything else.
        std::optional<std::int64_t> inside;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    struct Listing {
        std::vector<Entry> entries;  // the first 40, in the archive's order
        std::int64_t totalEntries = 0;
        std::optional<std::int64_t> uncompressedBytes;  // the known sizes of all, saturating
        friend bool operator==(const Listing&, const Listing&) = default;
    };

    enum class Refusal { notAnArchive, wouldHaveToMount, unreadable };

    static constexpr std::size_t kMaxEntries = 40;
    static constexpr std::chrono::seconds kTimeLimit{10};

    // By the lower-cased file name alone: .zip .ipa .jar; .dmg .sparseimage
    // .sparsebundle; .tar .tar.gz .tgz .tar.bz2 .tbz .tar.xz .txz.
    static std::optional<Format> format(std::string_view path);

    // Only `unreadable` comes back as a refusal: a file that cannot be
    // opened, is no archive of that kind, is damaged, holds no entry, or was
    // not read within the time limit. A tar entry that is a link is named as
    // tar lists it ("latest -> read me.md", "copy link to read me.md").
    static std::expected<Listing, Refusal> listZip(const std::string& path);
    static std::expected<Listing, Refusal> listTar(const std::string& path);
};

std::string_view userMessage(ArchivePeek::Refusal refusal);

}  // namespace vantry
