#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The archive library (libarchive) is linked into a module of its own,
// libvantry_archives.so, loaded the first time an archive is listed, so an
// app that lists none never maps it or the compression libraries it pulls
// in. Archives are read in this process from a descriptor the caller opened
// (a quiet one, platform/QuietFile.h): no tool opens the file again.

// What one entry's header says; the views are valid during the visit only.
struct ArchiveItem {
    enum class Type { file, folder, symlink, hardlink, device, other };

    std::string_view name;                // as stored, in UTF-8 where the archive says how
    std::optional<std::int64_t> bytes;    // uncompressed; none when the header gives none
    Type type = Type::file;
    std::string_view linkTarget;          // for a symbolic or hard link
};

enum class ArchiveFormat { zip, tar };

// What the module offers. Every entry answers failure rather than throwing.
struct ArchiveModule {
    // Reads the headers, never the contents, of the archive open at `fd`
    // (read with positioned reads, so its offset is left alone): zip by its
    // central directory, tar plain or compressed by gzip, bzip2, xz, lzma,
    // lzip, zstd or compress, decompressed in this process. Hands each entry
    // to `visit` in the archive's order. True when the archive was read to
    // its end; false when it is no archive of that format, is damaged, could
    // not be read or was still being read at `deadline`.
    bool (*listItems)(int fd, ArchiveFormat format, std::chrono::steady_clock::time_point deadline,
                      void (*visit)(void* context, const ArchiveItem& item), void* context);
};

// Raised whenever ArchiveModule changes shape, so a module left from another
// build is refused rather than called wrongly.
inline constexpr int kArchiveModuleVersion = 1;

// The module, loaded on the first call; nullptr when it cannot be found or
// loaded (logged once), and every caller then takes its failure path.
const ArchiveModule* archiveModule();

// The places the module is looked for, in order: where the install puts it
// beside this program, then this program's own folder (a build tree).
std::vector<std::string> archiveModuleCandidates(const std::string& programFolder);

}  // namespace vantry
