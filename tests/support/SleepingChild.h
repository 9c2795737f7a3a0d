#pragma once

#include "platform/ProcessControl.h"
#include "support/ProcRecords.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantry::test {

// A real child process that sleeps in its own process group until the test
// ends it; killed and reaped at the end of the scope.
class SleepingChild {
public:
    explicit SleepingChild(std::string executable = "/bin/sleep", std::string seconds = "60",
                           const std::string& workingDirectory = "") {
        std::vector<std::string> arguments{executable, seconds};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        int error = ::posix_spawn(&pid_, executable.c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) throw std::runtime_error("could not start " + executable);
        // Wait until the child has become the program: /proc shows it, its
        // executable is the one asked for (not the test binary mid-exec) and
        // its arguments are in place (exec names the new file a moment before
        // it lays out the new argument vector).
        auto expected = std::filesystem::weakly_canonical(executable);
        std::string expectedArguments;
        for (const auto& argument : arguments) expectedArguments += argument + '\0';
        for (int attempt = 0; attempt < 400; ++attempt) {
            std::error_code error;
            auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error);
            if (!error && exe == expected && commandLine() == expectedArguments && currentProcessToken(pid_)) break;
            pause();
        }
    }
    ~SleepingChild() { end(); }
    SleepingChild(const SleepingChild&) = delete;
    SleepingChild& operator=(const SleepingChild&) = delete;

    pid_t pid() const { return pid_; }
    ProcessToken token() const { return currentProcessToken(pid_).value_or(ProcessToken{pid_, 0}); }

    // The argument vector as the kernel holds it, NUL after each argument.
    std::string commandLine() const {
        return procRecord(pid_, "cmdline");
    }

    // The state letter of /proc/<pid>/stat ('S', 'T', 'Z'...), or '?' when gone.
    char state() const {
        const auto stat = procStat(pid_);
        return stat ? stat->state : '?';
    }
    bool stopped() const { return state() == 'T'; }

    // Polls briefly until the state matches what is expected.
    bool waitUntilStopped(bool expected) const {
        for (int attempt = 0; attempt < 400; ++attempt) {
            if (stopped() == expected) return true;
            pause();
        }
        return stopped() == expected;
    }

    // True once the child has ended (reaped by this object or a zombie).
    bool ended() const { return pid_ <= 0 || state() == 'Z' || state() == '?'; }
    bool waitUntilEnded() const {
        for (int attempt = 0; attempt < 400 && !ended(); ++attempt) pause();
        return ended();
    }

    // Ends the child and reaps it, so its pid is free again.
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

    pid_t pid_ = -1;
};

}  // namespace vantry::test
