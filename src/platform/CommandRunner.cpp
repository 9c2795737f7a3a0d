#include "platform/CommandRunner.h"

#include "base/Text.h"
#include "platform/Log.h"
#include "platform/StartedPrograms.h"
#include "platform/Subprocess.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

extern char** environ;

namespace vantry {

namespace {

std::mutex ownPidsLock;
std::set<pid_t>& ownPidSet() {
    static auto* pids = new std::set<pid_t>{::getpid()};
    return *pids;
}

}  // namespace

namespace {

std::mutex toolRootLock;
std::string& toolRoot() {
    static auto* root = new std::string;
    return *root;
}

std::string underToolRoot(std::string_view folders) {
    std::string root;
    {
        std::lock_guard lock(toolRootLock);
        root = toolRoot();
    }
    if (root.empty()) return std::string(folders);
    std::string result;
    for (auto folder : splitNonEmpty(folders, ':')) {
        if (!result.empty()) result += ':';
        result += root + std::string(folder);
    }
    return result;
}

}  // namespace

void setToolFoldersRoot(std::string root) {
    while (!root.empty() && root.back() == '/') root.pop_back();
    std::lock_guard lock(toolRootLock);
    toolRoot() = std::move(root);
}

std::string systemFolders() { return underToolRoot(kSystemFolders); }

std::string childSearchPath(const char* ownPath, const std::string& home) {
    std::string added = underToolRoot("/opt/homebrew/bin:/home/linuxbrew/.linuxbrew/bin") + ":" + home +
                        "/.linuxbrew/bin:" + underToolRoot("/usr/local/bin") + ":" + home + "/.cargo/bin:" + home +
                        "/go/bin:" + home + "/.bun/bin:" + home + "/.local/bin";
    if (ownPath) return std::string(ownPath) + ":" + added;
    return underToolRoot("/usr/bin:/bin:/usr/sbin:/sbin") + ":" + added;
}

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::mutex startedLock;
std::set<std::string>& startedSet() {
    static auto* programs = new std::set<std::string>;
    return *programs;
}

}  // namespace

std::string findOnSearchPath(std::string_view name, std::string_view searchPath) {
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
    for (auto folder : splitNonEmpty(searchPath, ':')) {
        if (!folder.starts_with('/')) continue;  // a relative entry would depend on where the app stands
        std::string candidate = std::string(folder) + "/" + std::string(name);
        if (isExecutableFile(candidate)) return candidate;
    }
    return {};
}

std::optional<std::string> resolveProgram(const std::string& program) {
    if (program.empty()) return std::nullopt;
    // A path of a tool this system lacks (/usr/sbin/pkgutil) is as absent as
    // a name not on the path: nothing is started for it.
    if (program.find('/') != std::string::npos) {
        if (!isExecutableFile(program)) return std::nullopt;
        return program;
    }
    static const std::set<std::string, std::less<>> administrator{"pkexec", "sudo", "apt-get", "apt", "dpkg"};
    const std::string found = findOnSearchPath(
        program, administrator.contains(program) ? systemFolders()
                                                 : childSearchPath(std::getenv("PATH"), homeFolder()));
    if (found.empty()) return std::nullopt;
    return found;
}

namespace {

// Whether the entry "NAME=value" sets one of `names` (each "NAME=").
bool setsOneOf(const char* entry, const std::vector<std::string>& names) {
    for (const auto& name : names)
        if (std::strncmp(entry, name.c_str(), name.size()) == 0) return true;
    return false;
}

// What a reading run's tools are told, each "NAME=value": where their caches,
// logs and update checks go instead of the home, not to fetch anything, and
// to speak untranslated (C.UTF-8, so names keep their bytes), since what
// they print, their messages among it, is read.
std::vector<std::string> readingEnvironment(const std::string& folder) {
    return {
        "LC_ALL=C.UTF-8",
        "LANGUAGE=",
        "npm_config_cache=" + folder + "/npm",  // npm and pnpm: the cache, and npm's logs beneath it
        "npm_config_logs_max=0",
        "npm_config_update_notifier=false",
        "NO_UPDATE_NOTIFIER=1",
        "YARN_CACHE_FOLDER=" + folder + "/yarn",
        "XDG_CACHE_HOME=" + folder + "/cache",
        "RUSTUP_AUTO_INSTALL=0",
        "GOTOOLCHAIN=local",
        "HOMEBREW_NO_AUTO_UPDATE=1",
        "HOMEBREW_NO_ANALYTICS=1",
    };
}

// `added` entries ("NAME=value") replace the inherited ones of their names.
ShellResult runRequest(SubprocessRequest request, const std::vector<std::string>& added = {}) {
    const auto resolved = resolveProgram(request.executable);
    // Nothing is started for a program that is not there.
    if (!resolved) return ShellResult{"", request.executable + ": not found", -1};
    request.executable = *resolved;
    std::vector<std::string> replaced{"PATH="};
    for (const auto& entry : added) replaced.push_back(entry.substr(0, entry.find('=') + 1));
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!setsOneOf(*entry, replaced)) environment.emplace_back(*entry);
    }
    environment.push_back("PATH=" + childSearchPath(std::getenv("PATH"), homeFolder()));
    environment.insert(environment.end(), added.begin(), added.end());
    request.environment = std::move(environment);

    {
        std::lock_guard lock(startedLock);
        startedSet().insert(request.executable);
    }
    request.onLaunched = [](pid_t pid) {
        std::lock_guard lock(ownPidsLock);
        ownPidSet().insert(pid);
    };
    request.onFinished = [](pid_t pid) {
        std::lock_guard lock(ownPidsLock);
        ownPidSet().erase(pid);
    };
    auto result = runSubprocess(request);
    return ShellResult{std::move(result.out), std::move(result.err), result.exit, result.signal, result.timedOut};
}

}  // namespace

ShellResult runCommand(const std::string& executable, const std::vector<std::string>& arguments,
                       std::optional<double> timeoutSeconds) {
    SubprocessRequest request;
    request.executable = executable;
    request.arguments = arguments;
    request.timeoutSeconds = timeoutSeconds;
    return runRequest(std::move(request));
}

ShellResult runCommandInOwnSession(const std::string& executable, const std::vector<std::string>& arguments,
                                   std::optional<double> timeoutSeconds) {
    SubprocessRequest request;
    request.executable = executable;
    request.arguments = arguments;
    request.timeoutSeconds = timeoutSeconds;
    request.nullStandardInput = true;
    request.ownSession = true;
    return runRequest(std::move(request));
}

ShellResult runCommandToRead(const std::string& executable, const std::vector<std::string>& arguments,
                             std::optional<double> timeoutSeconds) {
    std::error_code error;
    const std::string pattern = (std::filesystem::temp_directory_path(error) / "vantry-read-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Without a private folder the tools would fall back on the home: nothing is run.
    if (error || !::mkdtemp(name.data())) return ShellResult{"", executable + ": no private folder to run it in", -1};
    const std::string folder(name.data());
    SubprocessRequest request;
    request.executable = executable;
    request.arguments = arguments;
    request.timeoutSeconds = timeoutSeconds;
    request.nullStandardInput = true;
    ShellResult result = runRequest(std::move(request), readingEnvironment(folder));
    std::filesystem::remove_all(folder, error);
    return result;
}

bool toolIsAbsent(const std::string& tool, const ShellResult& result) {
    if (result.exit != -1 || tool.empty()) return false;
    if (resolveProgram(tool)) return false;
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard guard(lock);
    if (told.insert(tool).second) Log("system").info("{} is absent", pub(tool));
    return true;
}

std::set<std::string> startedPrograms() {
    std::lock_guard lock(startedLock);
    return startedSet();
}

std::set<pid_t> ownPids() {
    std::lock_guard lock(ownPidsLock);
    return ownPidSet();
}

bool isOwnPid(pid_t pid) {
    std::lock_guard lock(ownPidsLock);
    return ownPidSet().contains(pid);
}

std::shared_ptr<CommandRunner> systemCommandRunner() {
    static auto runner = std::make_shared<SystemCommandRunner>();
    return runner;
}

}  // namespace vantry
