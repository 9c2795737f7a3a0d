// libvantry_archives.so: the only code linked against libarchive. The program
// loads it through archiveModule() on first use.
#include "platform/ArchiveModule.h"

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace vantry {

namespace {

// The archive's file as libarchive reads it: positioned reads from the
// caller's descriptor, each asked first whether time is up.
struct Source {
    int fd = -1;
    std::int64_t position = 0;
    std::int64_t size = 0;
    std::chrono::steady_clock::time_point deadline;
    std::array<char, 64 * 1024> buffer{};
};

la_ssize_t readNext(struct archive* archive, void* data, const void** buffer) {
    auto* source = static_cast<Source*>(data);
    if (std::chrono::steady_clock::now() > source->deadline) {
        archive_set_error(archive, ETIMEDOUT, "the listing ran out of time");
        return -1;
    }
    ssize_t got = 0;
    do {
        got = ::pread(source->fd, source->buffer.data(), source->buffer.size(), static_cast<off_t>(source->position));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        archive_set_error(archive, errno, "the archive could not be read");
        return -1;
    }
    source->position += got;
    *buffer = source->buffer.data();
    return got;
}

la_int64_t skipAhead(struct archive*, void* data, la_int64_t request) {
    auto* source = static_cast<Source*>(data);
    const la_int64_t skipped = std::max<la_int64_t>(0, std::min(request, source->size - source->position));
    source->position += skipped;
    return skipped;
}

la_int64_t seekTo(struct archive*, void* data, la_int64_t offset, int whence) {
    auto* source = static_cast<Source*>(data);
    la_int64_t base = 0;
    if (whence == SEEK_CUR) base = source->position;
    else if (whence == SEEK_END) base = source->size;
    else if (whence != SEEK_SET) return ARCHIVE_FATAL;
    if (offset < -base) return ARCHIVE_FATAL;
    source->position = base + offset;
    return source->position;
}

// Only readers that run in this process: a support call that would fall back
// to an outside program answers ARCHIVE_WARN, and the listing is then refused.
bool supportFormat(struct archive* archive, ArchiveFormat format) {
    if (format == ArchiveFormat::zip) return archive_read_support_format_zip_seekable(archive) == ARCHIVE_OK;
    if (archive_read_support_format_tar(archive) != ARCHIVE_OK) return false;
    for (auto filter : {archive_read_support_filter_gzip, archive_read_support_filter_bzip2,
                        archive_read_support_filter_xz, archive_read_support_filter_lzma,
                        archive_read_support_filter_lzip, archive_read_support_filter_zstd,
                        archive_read_support_filter_compress}) {
        if (filter(archive) != ARCHIVE_OK) return false;
    }
    return true;
}

ArchiveItem::Type typeOf(struct archive_entry* entry) {
    if (archive_entry_hardlink(entry)) return ArchiveItem::Type::hardlink;
    switch (archive_entry_filetype(entry)) {
        case AE_IFREG: return ArchiveItem::Type::file;
        case AE_IFDIR: return ArchiveItem::Type::folder;
        case AE_IFLNK: return ArchiveItem::Type::symlink;
        case AE_IFCHR:
        case AE_IFBLK: return ArchiveItem::Type::device;
        default: return ArchiveItem::Type::other;
    }
}

std::string_view text(const char* utf8, const char* raw) {
    if (utf8) return utf8;
    return raw ? raw : "";
}

bool listItems(int fd, ArchiveFormat format, std::chrono::steady_clock::time_point deadline,
               void (*visit)(void* context, const ArchiveItem& item), void* context) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    Source source;
    source.fd = fd;
    source.size = info.st_size;
    source.deadline = deadline;

    struct archive* archive = archive_read_new();
    if (!archive) return false;
    bool complete = false;
    if (supportFormat(archive, format) && archive_read_set_read_callback(archive, readNext) == ARCHIVE_OK &&
        archive_read_set_skip_callback(archive, skipAhead) == ARCHIVE_OK &&
        archive_read_set_seek_callback(archive, seekTo) == ARCHIVE_OK &&
        archive_read_set_callback_data(archive, &source) == ARCHIVE_OK && archive_read_open1(archive) == ARCHIVE_OK) {
        struct archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(archive, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
            ArchiveItem item;
            item.name = text(archive_entry_pathname_utf8(entry), archive_entry_pathname(entry));
            item.type = typeOf(entry);
            if (archive_entry_size_is_set(entry)) item.bytes = archive_entry_size(entry);
            if (item.type == ArchiveItem::Type::hardlink) {
                item.linkTarget = text(archive_entry_hardlink_utf8(entry), archive_entry_hardlink(entry));
            } else if (item.type == ArchiveItem::Type::symlink) {
                item.linkTarget = text(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
            }
            visit(context, item);
        }
        complete = status == ARCHIVE_EOF;
    }
    archive_read_free(archive);
    return complete;
}

constexpr ArchiveModule kModule{listItems};

}  // namespace

}  // namespace vantry

extern "C" __attribute__((visibility("default"))) const vantry::ArchiveModule* vantry_archives_module(int version) {
    return version == vantry::kArchiveModuleVersion ? &vantry::kModule : nullptr;
}
