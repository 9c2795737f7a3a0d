#include "platform/PdfPages.h"

#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <poppler-document.h>
#include <poppler-global.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <mutex>

namespace vantry {

void quietPoppler() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The library's complaints about damaged files belong in the debug log.
        poppler::set_debug_error_function(
            [](const std::string& message, void*) { Log("disk").debug("pdf: {}", message); }, nullptr);
    });
}

std::optional<int> pdfPageCount(const std::string& path) {
    QuietFile file(path);
    if (!file.isOpen()) return std::nullopt;
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 1 || info.st_size > INT_MAX) {
        return std::nullopt;
    }
    // Read into memory: a mapping would fault if the file were cut short meanwhile.
    auto data = file.readPrefix(static_cast<std::size_t>(info.st_size));
    if (!data) return std::nullopt;
    quietPoppler();
    std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&*data));
    if (!document) return std::nullopt;
    return document->pages();
}

}  // namespace vantry
