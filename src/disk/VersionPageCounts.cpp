#include "disk/VersionPageCounts.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "files/DocumentSurvey.h"
#include "platform/Log.h"

#include <sys/stat.h>

namespace vantry {

std::map<std::string, int> countPdfPages(const std::vector<std::string>& paths, std::stop_token stop,
                                         std::int64_t maxBytes) {
    std::map<std::string, int> pages;
    for (const auto& path : paths) {
        if (stop.stop_requested()) break;
        if (lowercased(pathExtension(path)) != "pdf") continue;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (info.st_size > maxBytes) {
            Log("disk").debug("page count: {} is too large to count", priv(path));
            continue;
        }
        if (auto count = DocumentSurvey::pageCount(path)) pages[path] = *count;
    }
    return pages;
}

}  // namespace vantry
