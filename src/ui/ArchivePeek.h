#pragma once

#include "platform/CommandRunner.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What an archive holds, listed by the system's unzip and tar without
// extracting anything: the first 40 entries with their sizes, the count and
// the total of all. Disk images are never mounted or listed. Every call is
// independent and blocks its thread while the tool runs (at most 10 s).
class ArchivePeek {
public:
    enum class Format { zip, tar, diskImage };

    struct Entry {
        std::string name;                   // as the tool prints it, trimmed; folders keep their "/"
        std::optional<std::int64_t> bytes;  // uncompressed; unknown when tar's size is no number
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    struct Listing {
        std::vector<Entry> entries;  // the first 40, in the tool's order
        std::int64_t totalEntries = 0;
        std::optional<std::int64_t> uncompressedBytes;  // the known sizes of all, saturating
        friend bool operator==(const Listing&, const Listing&) = default;
    };

    enum class Refusal { notAnArchive, wouldHaveToMount, unreadable };

    static constexpr std::size_t kMaxEntries = 40;
    static constexpr double kTimeoutSeconds = 10;
    static constexpr const char* kUnzip = "/usr/bin/unzip";
    static constexpr const char* kTar = "/usr/bin/tar";

    // By the lower-cased file name alone: .zip .ipa .jar; .dmg .sparseimage
    // .sparsebundle; .tar .tar.gz .tgz .tar.bz2 .tbz .tar.xz .txz.
    static std::optional<Format> format(std::string_view path);

    // Only `unreadable` comes back as a refusal.
    static std::expected<Listing, Refusal> listZip(const std::string& path,
                                                   CommandRunner& commands = *systemCommandRunner());
    static std::expected<Listing, Refusal> listTar(const std::string& path,
                                                   CommandRunner& commands = *systemCommandRunner());

    // The listings as the tools print them. unzip: the lines between the
    // column header's rule and the closing rule (an archive comment above
    // the header is never an entry). tar: GNU's "mode owner/group size date
    // time name" and BSD's "mode links owner group size month day time name".
    static std::expected<Listing, Refusal> parseZipListing(std::string_view output);
    static std::expected<Listing, Refusal> parseTarListing(std::string_view output);

    // The archive as unzip must be given it: absolute (a name starting with
    // "-" is then no option) with its wildcard characters escaped, since
    // unzip matches the archive name as a pattern ("[" "*" "?" -> "[[]" "[*]" "[?]").
    static std::string unzipArgument(const std::string& path);
};

std::string_view userMessage(ArchivePeek::Refusal refusal);

}  // namespace vantry
