#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace vantry {

// What the file helpers report beyond the system's own errors.
enum class FileError {
    notRegularFile = 1,  // a folder, a pipe, a device where a file was expected
    tooLarge,            // more bytes than the reader's limit
    keptOff,             // the store keeps off this file for the rest of the run
};

std::string_view userMessage(FileError error);
const std::error_category& fileErrorCategory();
std::error_code make_error_code(FileError error);

// The most a store or a configuration file is expected to hold.
inline constexpr std::size_t kSmallFileLimit = 16 * 1024 * 1024;

// The one way a store writes a file: a temporary file in the same folder,
// written in full, flushed to disk, given the mode, then renamed over the
// target, so a reader sees either the old contents or the new, never a part.
// The rename replaces a link at `path` rather than writing through it.
std::expected<void, std::error_code> writeFileAtomically(const std::string& path,
                                                          std::string_view contents,
                                                          unsigned mode = 0600);

// Reads a small file whole: follows links (settings and shell files are often
// links into a dotfiles folder), never waits on a pipe, accepts regular files
// only and reads to the end whatever size the file claims (/proc files claim
// 0), up to `maxBytes`. A missing file is errc::no_such_file_or_directory.
std::expected<std::string, std::error_code> readWholeFile(const std::string& path,
                                                           std::size_t maxBytes = kSmallFileLimit);

// Removes what writeFileAtomically left for `path` when its writer was killed
// mid-write: its own temporary names only, regular files of this user last
// changed before this process started whose writer's lock is gone (where the
// file system keeps no locks, changed a second before). Returns how many were
// removed.
std::size_t removeStaleTemporaryFiles(const std::string& path);

// The same, the first time this process asks for `path` only: what a writer
// calls where it loads its file, and what writeFileAtomically calls before it
// writes. Returns how many were removed.
std::size_t removeStaleTemporaryFilesOnce(const std::string& path);

}  // namespace vantry

template <>
struct std::is_error_code_enum<vantry::FileError> : std::true_type {};
