#pragma once

#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vantry {

// How every file store (the defaults domains, the suspension registry, the
// audit log, the hang marker, the saved scans...) treats its file, so that no
// store ever loses bytes it could not understand:
//
// - A file that is there but cannot be read, or that the store cannot decode,
//   is renamed aside to a name of its own beside it ("keep aside") and the
//   store starts empty. The rename never replaces anything and needs no free
//   space, so it works on a full disk.
// - When even that rename fails, the store keeps off its file for the rest of
//   the run: it reads as empty and writes nothing, so the bytes stay where they
//   are. The log says which of the two happened.
// - Writes are atomic (writeFileAtomically); the first load removes the
//   temporary files a writer killed mid-write left for this store.

enum class AsideReason {
    damaged,     // "<file>.corrupt-…": there, readable, not decodable
    unreadable,  // "<file>.unreadable-…": there, but not a file that could be read
};

// Renames `path` to "<path>.corrupt-<unix time>" ("unreadable-" for an
// unreadable file) in the same folder, adding "-2", "-3"… while that name is
// taken; never replaces anything. Returns the new path.
std::expected<std::string, std::error_code> keepAside(const std::string& path, AsideReason reason);

// Tests make every keepAside fail with this error; an empty error restores the
// real rename.
void failKeepAsideForTesting(std::error_code error);

// The file of one store. Not thread-safe: the store serialises its calls.
class StoreFile {
public:
    // `log` is the store's own; lines about the file go there at `level`.
    StoreFile(std::string path, Log log, LogLevel level = LogLevel::error);

    const std::string& path() const { return path_; }

    // The file's bytes. Nothing when there is no file yet, when the store keeps
    // off its file, or when it could not be read (it is then kept aside). The
    // first call also removes this store's stale temporary files.
    std::optional<std::string> load(std::size_t maxBytes = kSmallFileLimit);

    // Keeps the file aside for the given cause ("could not be decoded"), or,
    // when that fails, keeps off it. The kept-aside path, or why the rename
    // failed (the store now keeps off its file).
    std::expected<std::string, std::error_code> setAside(AsideReason reason, std::string_view cause);

    // Writes the whole file atomically with mode 0600. Refused with
    // FileError::keptOff while the store keeps off its file.
    std::expected<void, std::error_code> write(std::string_view contents);

    bool keepsOff() const { return keepsOff_; }
    // Where the last kept-aside file went ("" when none).
    const std::string& lastAside() const { return lastAside_; }

private:
    std::string path_;
    Log log_;
    LogLevel level_;
    bool cleaned_ = false;
    bool keepsOff_ = false;
    std::string lastAside_;
};

}  // namespace vantry
