#include "support/MountSandbox.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace vantry::test {

namespace {

bool writeText(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool done = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return done;
}

// In the child: a mount namespace of its own, with nothing shared back.
std::string enterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        std::string asRoot = std::strerror(errno);
        uid_t uid = ::geteuid();
        gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return std::string("no private mount namespace here (") + asRoot + "; as a user: " +
                   std::strerror(errno) + ")";
        }
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "cannot map this user to root in a user namespace";
        }
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    }
    return {};
}

void send(int fd, char kind, const std::string& text) {
    std::string message = kind + text;
    const char* data = message.data();
    std::size_t left = message.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace

SandboxOutcome runWithPrivateMounts(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return {false, "cannot make a pipe"};
    pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {false, "cannot fork"};
    }
    if (child == 0) {
        ::close(channel[0]);
        if (auto refused = enterPrivateMounts(); !refused.empty()) {
            send(channel[1], 'S', refused);
            ::_exit(0);
        }
        std::string failure;
        try {
            failure = body();
        } catch (const SandboxSkip& skip) {
            send(channel[1], 'S', skip.reason);
            ::_exit(0);
        } catch (const std::exception& error) {
            failure = std::string("threw: ") + error.what();
        }
        send(channel[1], failure.empty() ? 'P' : 'F', failure);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string received;
    char buffer[4096];
    while (true) {
        ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (received.empty()) return {false, "the sandboxed body ended without an answer"};
    return {received.front() == 'S', received.substr(1)};
}

bool mountTmpfs(const std::string& target) {
    return ::mount("vantry-test", target.c_str(), "tmpfs", 0, "size=4m") == 0;
}

bool bindMount(const std::string& source, const std::string& target) {
    return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

}  // namespace vantry::test
