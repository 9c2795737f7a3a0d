#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace vantry::test {

// Runs `body` in a child process with a mount namespace of its own (as root,
// or as root of a new user namespace), so it may mount and bind-mount freely
// and nothing it mounts outlives it. The body answers "" when all held, or
// what went wrong. Nothing when this machine allows no private mounts.
inline std::optional<std::string> inPrivateMountNamespace(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        int flags = CLONE_NEWNS | (::geteuid() == 0 ? 0 : CLONE_NEWUSER);
        if (::unshare(flags) != 0) ::_exit(77);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
        std::string answer = body();
        std::size_t written = 0;
        while (written < answer.size()) {
            ssize_t count = ::write(channel[1], answer.data() + written, answer.size() - written);
            if (count <= 0) break;
            written += static_cast<std::size_t>(count);
        }
        ::_exit(answer.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    ssize_t count;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::string("the child did not finish");
    if (WEXITSTATUS(status) == 77) return std::nullopt;
    if (WEXITSTATUS(status) != 0 && answer.empty()) return std::string("the child failed without a word");
    return answer;
}

// Within inPrivateMountNamespace: a small tmpfs at `point`.
inline bool mountScratch(const std::string& point, const char* options = "size=4m") {
    return ::mount("vantry-test", point.c_str(), "tmpfs", 0, options) == 0;
}

inline bool bindMount(const std::string& from, const std::string& to) {
    return ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

}  // namespace vantry::test
