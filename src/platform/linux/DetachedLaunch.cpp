#include "platform/DetachedLaunch.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace vantry {

namespace {

// Reads exactly `size` bytes unless the other end closes first; the count read.
std::size_t readFully(int fd, void* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, static_cast<char*>(data) + done, size - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    return done;
}

// Async-signal-safe: used between fork and exec.
void writeFully(int fd, const void* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = ::write(fd, static_cast<const char*>(data) + done, size - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno != EINTR) {
            return;
        }
    }
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The program's side, between fork and exec: async-signal-safe calls only.
[[noreturn]] void becomeProgram(const char* path, char* const argv[], char* const envp[], const char* workingDirectory,
                                int reportFd, int highestFd) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaults, nullptr);
    int error = 0;
    if (workingDirectory && ::chdir(workingDirectory) != 0) error = errno;
    if (error == 0) {
        int null = ::open("/dev/null", O_RDWR);
        if (null < 0) {
            error = errno;
        } else {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            if (null > STDERR_FILENO) ::close(null);
        }
    }
    if (error == 0) {
        // Nothing of ours stays open in it; the report pipe closes on exec.
        if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
            for (int fd = 3; fd <= highestFd; ++fd)
                if (fd != reportFd) ::close(fd);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(path, argv, envp);
        error = errno;
    }
    writeFully(reportFd, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

std::expected<ProcessToken, std::error_code> launchDetached(const std::string& executable,
                                                            const std::vector<std::string>& arguments,
                                                            const std::optional<std::string>& workingDirectory) {
    auto failure = [](int error) { return std::unexpected(std::error_code(error, std::generic_category())); };

    // Everything the children use is prepared before the fork.
    std::vector<std::string> argvStorage = arguments.empty() ? std::vector<std::string>{executable} : arguments;
    std::vector<char*> argv;
    for (auto& argument : argvStorage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    char* const* envp = environ;
    const char* folder = workingDirectory ? workingDirectory->c_str() : nullptr;
    rlimit limit{};
    int highestFd = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                        ? static_cast<int>(limit.rlim_cur) - 1
                        : 65535;

    // pid: the middle process tells the program's pid; report: the program
    // tells why exec failed (end of file means it started); hold: the middle
    // process waits on it until we have read the program's start time.
    int pidPipe[2], reportPipe[2], holdPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) return failure(errno);
    if (::pipe2(reportPipe, O_CLOEXEC) != 0) {
        int error = errno;
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        return failure(error);
    }
    if (::pipe2(holdPipe, O_CLOEXEC) != 0) {
        int error = errno;
        for (int fd : {pidPipe[0], pidPipe[1], reportPipe[0], reportPipe[1]}) ::close(fd);
        return failure(error);
    }

    // No handler of ours may run in a child before its signals are reset.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    pid_t middle = ::fork();
    if (middle == 0) {
        ::close(pidPipe[0]);
        ::close(reportPipe[0]);
        ::close(holdPipe[1]);
        ::setsid();
        pid_t program = ::fork();
        if (program == 0) {
            ::close(pidPipe[1]);
            ::close(holdPipe[0]);
            becomeProgram(executable.c_str(), argv.data(), envp, folder, reportPipe[1], highestFd);
        }
        int forkError = errno;
        ::close(reportPipe[1]);
        writeFully(pidPipe[1], &program, sizeof program);
        if (program < 0) writeFully(pidPipe[1], &forkError, sizeof forkError);
        // Unreaped, the program's pid cannot pass to another process while
        // the parent reads its start time.
        char byte;
        while (::read(holdPipe[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(pidPipe[1]);
    ::close(reportPipe[1]);
    ::close(holdPipe[0]);
    int pidRead = pidPipe[0], reportRead = reportPipe[0], holdWrite = holdPipe[1];
    auto release = [&] {
        closeFd(holdWrite);
        if (middle > 0) {
            while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        closeFd(pidRead);
        closeFd(reportRead);
    };
    if (middle < 0) {
        release();
        return failure(forkError);
    }

    pid_t program = -1;
    if (readFully(pidRead, &program, sizeof program) != sizeof program) {
        release();
        return failure(ECHILD);
    }
    if (program < 0) {
        int error = EAGAIN;
        readFully(pidRead, &error, sizeof error);
        release();
        return failure(error);
    }
    int execError = 0;
    if (readFully(reportRead, &execError, sizeof execError) == sizeof execError) {
        release();
        return failure(execError);
    }
    auto start = readProcessStartTime(program);
    release();
    if (!start) return failure(ESRCH);
    return ProcessToken{program, *start};
}

}  // namespace vantry
