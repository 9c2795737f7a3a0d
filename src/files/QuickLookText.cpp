#include "files/QuickLookText.h"

#include "platform/QuietFile.h"

#include <sys/stat.h>

#include <cerrno>

namespace vantry {

namespace {

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that
// cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool validSequence(const unsigned char* bytes, int length) {
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return false;
    }
    if (length == 3) {
        // No overlong forms, no surrogates.
        if (bytes[0] == 0xE0 && bytes[1] < 0xA0) return false;
        if (bytes[0] == 0xED && bytes[1] >= 0xA0) return false;
    }
    if (length == 4) {
        if (bytes[0] == 0xF0 && bytes[1] < 0x90) return false;
        if (bytes[0] == 0xF4 && bytes[1] >= 0x90) return false;
    }
    return true;
}

}  // namespace

std::expected<std::size_t, QuickLookTextError> QuickLookText::wholeText(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
        const unsigned char lead = bytes[at];
        if (lead == 0) return std::unexpected(QuickLookTextError::notText);
        const int length = sequenceLength(lead);
        if (length == 0) return std::unexpected(QuickLookTextError::notText);
        if (at + static_cast<std::size_t>(length) > size) {
            // Cut off by the limit: the start must still be a valid prefix.
            for (std::size_t i = at + 1; i < size; ++i) {
                if ((bytes[i] & 0xC0) != 0x80) return std::unexpected(QuickLookTextError::notText);
            }
            return at;
        }
        if (!validSequence(bytes + at, length)) return std::unexpected(QuickLookTextError::notText);
        at += static_cast<std::size_t>(length);
    }
    return size;
}

std::expected<QuickLookText::Excerpt, QuickLookTextError> QuickLookText::read(const std::string& path,
                                                                               std::size_t limit) {
    QuietFile file(path, /*followLinks=*/false);
    if (!file.isOpen()) {
        // ELOOP: the path is a symbolic link, which is not followed.
        return std::unexpected(file.error() == ELOOP ? QuickLookTextError::notRegularFile
                                                     : QuickLookTextError::unreadable);
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) return std::unexpected(QuickLookTextError::unreadable);
    if (!S_ISREG(info.st_mode)) return std::unexpected(QuickLookTextError::notRegularFile);
    Excerpt excerpt;
    if (info.st_size == 0) return excerpt;
    // One byte past the limit tells whether the file goes on.
    auto data = file.readPrefix(limit + 1);
    if (!data) return std::unexpected(QuickLookTextError::unreadable);
    excerpt.truncated = data->size() > limit;
    if (excerpt.truncated) data->resize(limit);
    std::string bytes(data->begin(), data->end());
    auto whole = wholeText(bytes);
    if (!whole) return std::unexpected(whole.error());
    // A cut-off character only counts at the limit; a file ending in one is not text.
    if (*whole != bytes.size() && !excerpt.truncated) return std::unexpected(QuickLookTextError::notText);
    bytes.resize(*whole);
    excerpt.text = std::move(bytes);
    return excerpt;
}

}  // namespace vantry
