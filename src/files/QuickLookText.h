#pragma once

#include <cstddef>
#include <expected>
#include <string>

namespace vantry {

// Why a file gives no text preview.
enum class QuickLookTextError { notRegularFile, unreadable, notText };

// The start of a file shown as text in the preview: at most `limit` bytes,
// cut back to the last whole UTF-8 character. Only a regular file is read,
// through a descriptor opened O_NOFOLLOW | O_NONBLOCK (a link is not
// followed, a named pipe never blocks) and without moving its access time.
// What holds a NUL byte or is not UTF-8 is not text. Any thread; blocks
// while it reads.
class QuickLookText {
public:
    static constexpr std::size_t kLimit = 64 * 1024;

    struct Excerpt {
        std::string text;
        bool truncated = false;  // the file goes on past `limit`
    };

    static std::expected<Excerpt, QuickLookTextError> read(const std::string& path, std::size_t limit = kLimit);

    // Whether `bytes` read as text: no NUL and valid UTF-8, allowing one
    // character cut off at the end. Returns the length of the whole part.
    static std::expected<std::size_t, QuickLookTextError> wholeText(const std::string& bytes);
};

}  // namespace vantry
