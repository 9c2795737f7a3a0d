#include "platform/PdfPages.h"

#include "platform/FormatsModule.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace vantry {

void quietPoppler() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The library's complaints about damaged files belong in the debug log.
        if (const FormatsModule* module = formatsModule()) {
            module->pdfComplaints([](const std::string& message) { Log("disk").debug("pdf: {}", message); });
        }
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
    const FormatsModule* module = formatsModule();
    if (!module) return std::nullopt;
    quietPoppler();
    const int pages = module->pdfPageCount(&*data);
    if (pages < 0) return std::nullopt;
    return pages;
}

}  // namespace vantry
