#pragma once

#include "platform/ProcessControl.h"
#include "platform/ProcessTable.h"
#include "support/ProcRecords.h"
#include "support/TestEnvironment.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantry::test {

// A real child process for the tests: started with posix_spawn, killed and
// reaped when the object goes away.
class ChildProcess {
public:
    // The child gets /dev/null for its standard streams (or `standardOutput`
    // for output) and no other descriptor of the test, so nothing it holds
    // open is ours.
    explicit ChildProcess(std::vector<std::string> argv, std::optional<std::string> workingDirectory = std::nullopt,
                          int standardOutput = -1) {
        std::vector<char*> pointers;
        for (auto& text : argv) pointers.push_back(text.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (workingDirectory) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory->c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (standardOutput >= 0) {
            posix_spawn_file_actions_adddup2(&actions, standardOutput, 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Our own group, so a test can end the child's whole group.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        int failed = ::posix_spawn(&pid_, pointers[0], &actions, &attributes, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (failed) throw std::runtime_error("posix_spawn failed for " + argv[0]);
    }
    ~ChildProcess() {
        if (pid_ <= 0) return;
        // The whole group, so nothing the child started outlives the test.
        ::kill(-pid_, SIGKILL);
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    ProcessToken token() const {
        auto start = readProcessStartTime(pid_);
        return ProcessToken{pid_, start.value_or(0)};
    }
    // Collects the exit; nothing when it has not ended within the time.
    std::optional<int> reap(std::chrono::milliseconds within = std::chrono::milliseconds(3000)) {
        auto deadline = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Waits until `condition` holds or the time is up.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds within = std::chrono::milliseconds(3000)) {
    auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// Waits until `pid` runs `executable` with its arguments in place: the
// kernel names the new executable a moment before it lays out argv.
inline bool awaitExec(pid_t pid, const std::string& executable) {
    return eventually([&] {
        if (ProcessTable::system().readExecutablePath(pid) != executable) return false;
        std::vector<char> buffer;
        return !ProcessTable::system().readProcessArguments(pid, buffer).text.empty();
    });
}

// The children of a process, from /proc.
inline std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const pid_t pid : test::listedPids()) {
        const auto stat = test::procStat(pid);
        if (stat && stat->parent == parent) children.push_back(pid);
    }
    return children;
}

// A real program laid out as an application bundle: a copy of /bin/sleep at
// <folder>/<name>.app/Contents/MacOS/<name>.
inline std::string makeAppShapedSleep(const TempFolder& folder, const std::string& name) {
    std::string executable = folder / (name + ".app/Contents/MacOS/" + name);
    std::filesystem::create_directories(std::filesystem::path(executable).parent_path());
    std::filesystem::copy_file("/bin/sleep", executable, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
    return executable;
}

}  // namespace vantry::test
