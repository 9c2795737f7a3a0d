#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// Where a file's thumbnail comes from on Linux, in order: the desktop's
// thumbnail cache ($XDG_CACHE_HOME/thumbnails, read only, when its
// Thumb::MTime matches the file), the image itself decoded at the size asked
// for, the first page of a PDF; else nothing, and the caller shows the
// type's icon. Any thread; blocks while it reads.
//
// The file is read through one descriptor opened O_NOATIME | O_NOFOLLOW |
// O_NONBLOCK, so looking never moves its "last opened" time, a symbolic link
// is not followed and a named pipe never blocks; only regular files are
// read. Decoding is bounded by an allocation limit, PDFs by a size limit.
class ThumbnailSources {
public:
    struct Limits {
        int allocationLimitMB = 128;                 // for any one decode
        std::int64_t maxPdfBytes = 64 * 1024 * 1024;  // larger PDFs get the type icon
    };

    // A picture no larger than `pixels` on its longer side.
    static std::optional<QImage> generate(const std::string& path, int pixels, const Limits& limits);

    // The desktop's cached thumbnail of the file, when one at least `pixels`
    // large is there and still describes the file's current content.
    static std::optional<QImage> cachedThumbnail(const std::string& path, int pixels, const Limits& limits);
};

}  // namespace vantry
