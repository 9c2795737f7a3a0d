#include "platform/CommandRunner.h"

#include "platform/Log.h"
#include "platform/Subprocess.h"
#include "platform/SystemRoot.h"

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

ShellResult runRequest(SubprocessRequest request) {
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, "PATH=", 5) != 0) environment.emplace_back(*entry);
    }
    environment.push_back("PATH=" + childSearchPath(std::getenv("PATH"), homeFolder()));
    request.environment = std::move(environment);

    request.onLaunched = [](pid_t pid) {
        std::lock_guard lock(ownPidsLock);
        ownPidSet().insert(pid);
    };
    request.onFinished = [](pid_t pid) {
        std::lock_guard lock(ownPidsLock);
        ownPidSet().erase(pid);
    };
    auto result = runSubprocess(request);
    return ShellResult{std::move(result.out), std::move(result.err), result.exit};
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
    auto executable = [](const std::string& path) { return ::access(path.c_str(), X_OK) == 0; };
    if (tool.find('/') != std::string::npos) {
        if (executable(tool)) return false;
    } else {
        const std::string path = childSearchPath(std::getenv("PATH"), homeFolder());
        for (std::size_t start = 0; start <= path.size();) {
            std::size_t end = path.find(':', start);
            if (end == std::string::npos) end = path.size();
            if (end > start && executable(path.substr(start, end - start) + "/" + tool)) return false;
            start = end + 1;
        }
    }
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard guard(lock);
    if (told.insert(tool).second) Log("system").info("{} is absent", pub(tool));
    return true;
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
