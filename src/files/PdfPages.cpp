#include "files/PdfPages.h"

#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <poppler-document.h>
#include <poppler-global.h>

#include <sys/mman.h>
#include <sys/stat.h>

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

// A read-only mapping of a whole file, so the reader sees its bytes without
// the file being opened again.
class Mapping {
public:
    Mapping(int fd, std::size_t length) : length_(length) {
        void* address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
        if (address != MAP_FAILED) address_ = address;
    }
    ~Mapping() {
        if (address_) ::munmap(address_, length_);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    const char* data() const { return static_cast<const char*>(address_); }

private:
    void* address_ = nullptr;
    std::size_t length_ = 0;
};

}  // namespace

std::optional<int> pdfPageCount(const std::string& path) {
    QuietFile file(path);
    if (!file.isOpen()) return std::nullopt;
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1 || info.st_size > INT_MAX) {
        return std::nullopt;
    }
    Mapping mapping(file.fd(), static_cast<std::size_t>(info.st_size));
    if (!mapping.data()) return std::nullopt;
    quietPoppler();
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(mapping.data(), static_cast<int>(info.st_size)));
    if (!document) return std::nullopt;
    return document->pages();
}

}  // namespace vantry
