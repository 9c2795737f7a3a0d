#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vantry::test {

// Runs `body` in a child of this process and returns how it ended: its exit
// status, or 128 plus the signal that ended it.
inline int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace vantry::test
