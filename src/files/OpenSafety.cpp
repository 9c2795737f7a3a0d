#include "files/OpenSafety.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vantry {

bool opensAsDocument(std::string_view mimeType, bool executable, std::string_view name) {
    if (executable) return false;
    static constexpr std::array runnable{
        "application/x-executable",  "application/x-sharedlib",   "application/x-pie-executable",
        "application/x-shellscript", "application/x-desktop",     "application/x-appimage",
        "application/vnd.appimage",  "application/x-ms-dos-executable", "application/x-msdownload",
        "application/x-perl",        "application/x-python",      "text/x-python",
        "text/x-python3",            "application/x-ruby",        "text/x-script.python",
        "application/x-csh",         "application/javascript",    "application/x-java-archive",
    };
    if (std::find(runnable.begin(), runnable.end(), mimeType) != runnable.end()) return false;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (std::string_view suffix : {".desktop", ".appimage", ".sh", ".run", ".bin", ".py", ".pl", ".jar", ".exe"})
        if (lower.ends_with(suffix)) return false;
    return true;
}

}  // namespace vantry
