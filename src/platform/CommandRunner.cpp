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

std::string childSearchPath(const char* ownPath, const std::string& home) {
    std::string added = "/opt/homebrew/bin:/home/linuxbrew/.linuxbrew/bin:" + home + "/.linuxbrew/bin:/usr/local/bin:" +
                        home + "/.cargo/bin:" + home + "/go/bin:" + home + "/.bun/bin:" + home + "/.local/bin";
    if (ownPath) return std::string(ownPath) + ":" + added;
    return "/usr/bin:/bin:/usr/sbin:/sbin:" + added;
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
        program, administrator.contains(program) ? std::string(kSystemFolders)
                                                 : childSearchPath(std::getenv("PATH"), homeFolder()));
    if (found.empty()) return std::nullopt;
    return found;
}

namespace {

ShellResult runRequest(SubprocessRequest request) {
    const auto resolved = resolveProgram(request.executable);
    // Nothing is started for a program that is not there.
    if (!resolved) return ShellResult{"", request.executable + ": not found", -1};
    request.executable = *resolved;
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, "PATH=", 5) != 0) environment.emplace_back(*entry);
    }
    environment.push_back("PATH=" + childSearchPath(std::getenv("PATH"), homeFolder()));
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
