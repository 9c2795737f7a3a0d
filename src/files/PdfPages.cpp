#include "files/PdfPages.h"

#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <poppler-document.h>
#include <poppler-global.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <mutex>

namespace vantry {

namespace {

void quietPoppler() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The library's complaints about damaged files belong in the debug log.
        poppler::set_debug_error_function(
            [](const std::string& message, void*) { Log("disk").debug("pdf: {}", message); }, nullptr);
    });
}

// The whole file read into memory through the quiet descriptor. A mapping
// would fault (SIGBUS) if the file were cut short while the reader walks it.
std::optional<poppler::byte_array> contentsOf(int fd, std::size_t length) {
    poppler::byte_array data(length);
    std::size_t got = 0;
    while (got < length) {
        ssize_t read = ::pread(fd, data.data() + got, length - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    if (got == 0) return std::nullopt;
    data.resize(got);
    return data;
}

}  // namespace

std::optional<int> pdfPageCount(const std::string& path) {
    QuietFile file(path);
    if (!file.isOpen()) return std::nullopt;
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1 || info.st_size > INT_MAX) {
        return std::nullopt;
    }
    auto data = contentsOf(file.fd(), static_cast<std::size_t>(info.st_size));
    if (!data) return std::nullopt;
    quietPoppler();
    std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&*data));
    if (!document) return std::nullopt;
    return document->pages();
}

}  // namespace vantry
