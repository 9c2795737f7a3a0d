#include "platform/PackageFolders.h"

#include "platform/OwnFolders.h"

#include <sys/stat.h>

#include <cstdlib>

namespace vantry {

namespace {

std::string withoutTrailingSlash(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '/' ? value : nullptr;
}

}  // namespace

std::string flatpakSystemFolder(std::string_view root) {
    if (const char* folder = variable("FLATPAK_SYSTEM_DIR")) return withoutTrailingSlash(folder);
    return withoutTrailingSlash(std::string(root)) + "/var/lib/flatpak";
}

std::string flatpakUserFolder() {
    if (const char* folder = variable("FLATPAK_USER_DIR")) return withoutTrailingSlash(folder);
    return withoutTrailingSlash(xdgDataHome()) + "/flatpak";
}

bool flatpakUserInstallationExists() {
    struct stat status {};
    return ::stat((flatpakUserFolder() + "/repo").c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string snapdStateFolder(std::string_view root) {
    const char* global = variable("SNAPPY_GLOBAL_ROOT");
    return withoutTrailingSlash(global ? std::string(global) : std::string(root)) + "/var/lib/snapd";
}

}  // namespace vantry
