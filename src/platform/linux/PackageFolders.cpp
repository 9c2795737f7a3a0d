/*
 * Finds where Flatpak, snapd and APT keep their state, below a given root or the one SystemRoot
 * names. The Flatpak and snapd paths come from environment variables with a fixed default, while
 * the APT lists folder is asked of apt-config and remembered. Roots lose their trailing slashes
 * before a path is appended, so "/" and an empty root give the same result.
 */
#include "platform/PackageFolders.h"

#include "platform/CommandRunner.h"
#include "platform/OwnFolders.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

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

bool flatpakInstallationExists(const std::string& folder) {
    struct stat status {};
    return ::stat((folder + "/repo").c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool flatpakUserInstallationExists() { return flatpakInstallationExists(flatpakUserFolder()); }

std::string snapdStateFolder(std::string_view root) {
    const char* global = variable("SNAPPY_GLOBAL_ROOT");
    return withoutTrailingSlash(global ? std::string(global) : std::string(root)) + "/var/lib/snapd";
}

std::vector<std::string> aptRootOptions() { return aptRootOptions(SystemRoot::root()); }

std::vector<std::string> aptRootOptions(std::string_view root) {
    const std::string bare = withoutTrailingSlash(std::string(root));
    // An empty root needs no options, so APT keeps its own Dir; "/mnt" gives "Dir=/mnt/".
    if (bare.empty()) return {};
    return {"-o", "Dir=" + bare + "/"};
}

std::optional<std::string> aptConfigShellValue(std::string_view output, std::string_view name) {
    const std::string start = std::string(name) + "='";
    for (std::size_t at = 0; at < output.size();) {
        std::size_t end = output.find('\n', at);
        if (end == std::string_view::npos) end = output.size();
        std::string_view line = output.substr(at, end - at);
        at = end + 1;
        // The size check rejects a line of just LISTS=', whose single quote would pass as both the
        // opening and the closing one and make the length below wrap round.
        if (!line.starts_with(start) || !line.ends_with('\'') || line.size() < start.size() + 1) continue;
        std::string_view quoted = line.substr(start.size(), line.size() - start.size() - 1);
        std::string value;
        for (std::size_t index = 0; index < quoted.size(); ++index) {
            if (quoted.substr(index).starts_with("'\\''")) {
                value += '\'';
                // The four characters '\'' stand for one quote, and the loop's own ++index steps
                // over the last: a'\''b reads as a'b.
                index += 3;
            } else if (quoted[index] == '\'') {
                break;  // not apt-config's quoting
            } else {
                value += quoted[index];
            }
        }
        return value;
    }
    return std::nullopt;
}

std::string aptListsFolder() { return aptListsFolder(SystemRoot::root()); }

std::string aptListsFolder(std::string_view under) {
    const std::string root = withoutTrailingSlash(std::string(under));
    const char* config = std::getenv("APT_CONFIG");
    // APT_CONFIG can change what apt-config answers, so it is part of the key beside the root.
    std::pair<std::string, std::string> key{root, config ? config : ""};
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::string> asked;
    {
        std::lock_guard lock(mutex);
        if (auto found = asked.find(key); found != asked.end()) return found->second;
    }
    // The lock is not held while apt-config runs, so two threads may ask for the same key at once;
    // try_emplace then keeps the first answer and both return it.
    std::vector<std::string> arguments = aptRootOptions(root);
    arguments.insert(arguments.end(), {"shell", "LISTS", "Dir::State::lists/d"});
    const ShellResult result = systemCommandRunner()->runToRead("apt-config", arguments, 20);
    std::optional<std::string> folder;
    if (result.succeeded()) folder = aptConfigShellValue(result.out, "LISTS");
    // A failed run, a missing line or a relative value ends here, and this default is remembered
    // like a real answer.
    if (!folder || !folder->starts_with('/')) folder = root + "/var/lib/apt/lists";
    std::string answer = withoutTrailingSlash(*folder);
    // A lists folder of "/" was stripped to nothing and gets its slash back.
    if (answer.empty()) answer = "/";
    std::lock_guard lock(mutex);
    return asked.try_emplace(std::move(key), std::move(answer)).first->second;
}

}  // namespace vantry
