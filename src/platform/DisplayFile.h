#pragma once

#include "platform/QuietFile.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// A file from outside data opened only to be shown (an extension's icon, a
// cached thumbnail): reached from its owning folder's descriptor one
// component at a time with O_NOFOLLOW, so no link on the way or at the end is
// followed; only a regular file, opened with O_NONBLOCK (a FIFO put in its
// place never blocks), of at least one byte and at most `maxBytes`.
// Nothing otherwise. Never changes the access time where O_NOATIME is permitted.
struct DisplayFile {
    QuietFile file;
    struct stat info {};

    // Icons and thumbnails are small; a bigger file is no picture to show.
    static constexpr std::int64_t kDefaultMaxBytes = 8 * 1024 * 1024;

    // `relative` below the folder `owner` (which is opened as given).
    static std::optional<DisplayFile> open(const std::string& owner, std::string_view relative,
                                           std::int64_t maxBytes = kDefaultMaxBytes);
    // A file in its own folder: the parent of `path` owns it.
    static std::optional<DisplayFile> open(const std::string& path, std::int64_t maxBytes = kDefaultMaxBytes);
};

}  // namespace vantry
