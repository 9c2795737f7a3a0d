#pragma once

// Sleeping processes that fill the process table for as long as they are
// held, shared by the process benches.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace vantry::bench {

// `count` sleeping processes for the life of the object. They are children
// of a shell, not of the bench, because the scanner leaves out the direct
// children of its own process.
class ExtraProcesses {
public:
    // 1,000 of them for the rest of the bench run.
    static void ensure() { static ExtraProcesses processes(1000); }

    // With `aUsers`, run by root, they are nobody's (65534), as a desktop
    // user's own processes are theirs and not root's; anyone else's are
    // theirs already.
    explicit ExtraProcesses(int count, bool aUsers = false) {
        std::string script = "i=0; while [ $i -lt " + std::to_string(count) +
                             " ]; do /bin/sleep 3600 & i=$((i+1)); done; echo started; wait";
        std::vector<std::string> words{"/bin/sh", "-c", script};
        nobodys_ = aUsers && ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0;
        if (nobodys_) {
            words.insert(words.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        }
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        if (::posix_spawn(&shell_, argv[0], &actions, &attributes, argv.data(), environ) != 0) shell_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(pipeFds[1]);
        char line[16];
        (void)!::read(pipeFds[0], line, sizeof line);  // "started" once all are running
        ::close(pipeFds[0]);
    }
    // Gone from the table when this returns (or after 10 s): whoever reaps
    // the orphaned sleepers may take a moment, and the next figures are of
    // the table without them.
    ~ExtraProcesses() {
        if (shell_ <= 0) return;
        ::kill(-shell_, SIGKILL);
        ::waitpid(shell_, nullptr, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::kill(-shell_, 0) == 0 && std::chrono::steady_clock::now() < deadline) ::usleep(10'000);
    }
    // Whether they run as nobody.
    bool nobodys() const { return nobodys_; }
    ExtraProcesses(const ExtraProcesses&) = delete;
    ExtraProcesses& operator=(const ExtraProcesses&) = delete;

private:
    pid_t shell_ = -1;
    bool nobodys_ = false;
};

}  // namespace vantry::bench
