#include "platform/Subprocess.h"

#include "base/SystemErrorText.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <climits>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace vantry {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadBufferBytes = 65536;
constexpr int kWaitAfterOutputMs = 5000;
constexpr int kWaitAfterTermMs = 1000;
constexpr int kWaitAfterKillMs = 1000;
constexpr const char* kEndedAtQuit = "ended as the app quit";

struct Fd {
    int value = -1;
    Fd() = default;
    explicit Fd(int fd) : value(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : value(std::exchange(other.value, -1)) {}
    ~Fd() { reset(); }
    void reset() {
        if (value >= 0) ::close(value);
        value = -1;
    }
};

std::vector<char*> cStrings(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const auto& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both streams until both end or the deadline passes; true on time-out.
// Readable for good once endAllSubprocesses has run: every drain polls it.
struct Ending {
    std::atomic<bool> asked{false};
    int descriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
};

Ending& ending() {
    static auto* state = new Ending;
    return *state;
}

// Made as the program loads, so a run never needs a descriptor for it.
[[maybe_unused]] const Ending& kEndingAtLoad = ending();

bool drainPipes(int outFd, int errFd, std::optional<Clock::time_point> deadline, std::string& out, std::string& err) {
    const int endFd = ending().descriptor;
    int fds[2] = {outFd, errFd};
    std::string* buffers[2] = {&out, &err};
    bool open[2] = {true, true};
    for (int fd : fds) {
        int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    std::vector<char> chunk(kReadBufferBytes);
    while (open[0] || open[1]) {
        if (ending().asked.load()) return true;
        pollfd entries[3];
        int indexOf[3];
        nfds_t count = 0;
        for (int i = 0; i < 2; ++i) {
            if (!open[i]) continue;
            entries[count] = {fds[i], POLLIN, 0};
            indexOf[count] = i;
            ++count;
        }
        if (endFd >= 0) {
            entries[count] = {endFd, POLLIN, 0};
            indexOf[count] = -1;
            ++count;
        }
        int timeout = -1;
        if (deadline) {
            auto now = Clock::now();
            if (*deadline <= now) return true;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now).count();
            timeout = static_cast<int>(std::min<long long>(left, INT_MAX));
        }
        int ready = ::poll(entries, count, timeout);
        if (ready == 0) {
            // Rounding down the milliseconds can wake us a hair early.
            if (deadline && Clock::now() >= *deadline) return true;
            continue;
        }
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (nfds_t entry = 0; entry < count; ++entry) {
            if (entries[entry].revents == 0) continue;
            int i = indexOf[entry];
            if (i < 0) return true;
            while (true) {
                ssize_t got = ::read(fds[i], chunk.data(), chunk.size());
                if (got > 0) {
                    buffers[i]->append(chunk.data(), static_cast<std::size_t>(got));
                    continue;
                }
                if (got == 0) {
                    open[i] = false;
                    break;
                }
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    if (entries[entry].revents & (POLLERR | POLLNVAL)) open[i] = false;
                    break;
                }
                open[i] = false;
                break;
            }
        }
    }
    return false;
}

// The child we started, until we reap it. While it is unreaped its pid
// cannot pass to another process, so when no pidfd could be had (the
// descriptor table is full) signalling and polling by pid is just as safe.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid), pidfd_(::pidfd_open(pid, 0)) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&&) = default;

    // Waits until it has ended or the time passes; true when it has ended.
    bool waitForExit(int milliseconds) const {
        auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (true) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (pidfd_.value >= 0) {
                pollfd entry{pidfd_.value, POLLIN, 0};
                int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(left, 0)));
                if (ready > 0) return true;
                if (ready == 0) return false;
                if (errno != EINTR) return false;
                continue;
            }
            if (hasEnded()) return true;
            if (left <= 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, kPollByPidMs)));
        }
    }

    void signal(int number) const {
        if (pidfd_.value >= 0) {
            ::pidfd_send_signal(pidfd_.value, number, nullptr, 0);
        } else {
            ::kill(pid_, number);
        }
    }

    // Reaps the ended child: its exit code, or the signal that ended it
    // (then also in `signalled`).
    int reap(int* signalled = nullptr) const {
        siginfo_t info{};
        int result;
        do {
            result = pidfd_.value >= 0
                         ? ::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_.value), &info, WEXITED)
                         : ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED);
        } while (result != 0 && errno == EINTR);
        if (result != 0) return -1;
        if (signalled && (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED)) *signalled = info.si_status;
        return info.si_status;  // the exit code, or the signal number
    }

private:
    // Ended but not yet reaped (the status stays for reap()).
    bool hasEnded() const {
        siginfo_t info{};
        info.si_pid = 0;
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
        return info.si_pid == pid_;
    }

    static constexpr long long kPollByPidMs = 10;

    pid_t pid_;
    Fd pidfd_;
};

}  // namespace

namespace {

// The length of the UTF-8 sequence a lead byte starts and the range its
// second byte must lie in (no overlong forms, no surrogates, nothing past
// U+10FFFF); length 0 for a byte that starts none.
struct Utf8Lead {
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
};

Utf8Lead utf8Lead(unsigned char lead) {
    Utf8Lead found;
    if (lead >= 0xC2 && lead <= 0xDF) {
        found.length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        found.length = 3;
        if (lead == 0xE0) found.low = 0xA0;
        if (lead == 0xED) found.high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        found.length = 4;
        if (lead == 0xF0) found.low = 0x90;
        if (lead == 0xF4) found.high = 0x8F;
    }
    return found;
}

// True when the bytes are well-formed UTF-8 already, so they can be kept as they are.
bool isWellFormedUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            if (!(word & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const auto [length, low, high] = utf8Lead(lead);
        if (length == 0) return false;
        if (i + length > size) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = data[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string sanitizeUtf8(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    std::size_t i = 0;
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    while (i < size) {
        unsigned char lead = data[i];
        if (lead < 0x80) {
            // A run of ASCII goes over whole, eight bytes a step: tools print mostly that.
            std::size_t end = i + 1;
            while (end + 8 <= size) {
                std::uint64_t word;
                std::memcpy(&word, data + end, 8);
                if (word & 0x8080808080808080ull) break;
                end += 8;
            }
            while (end < size && data[end] < 0x80) ++end;
            result.append(reinterpret_cast<const char*>(data + i), end - i);
            i = end;
            continue;
        }
        const auto [length, low, high] = utf8Lead(lead);
        if (length == 0) {
            result.append(replacement);
            ++i;
            continue;
        }
        // Maximal subpart: replace the longest valid prefix with one U+FFFD.
        std::size_t consumed = 1;
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= size) {
                valid = false;
                break;
            }
            unsigned char next = data[i + k];
            unsigned char lo = k == 1 ? low : 0x80;
            unsigned char hi = k == 1 ? high : 0xBF;
            if (next < lo || next > hi) {
                valid = false;
                break;
            }
            ++consumed;
        }
        if (valid) {
            result.append(reinterpret_cast<const char*>(data + i), length);
            i += length;
        } else {
            result.append(replacement);
            i += consumed;
        }
    }
    return result;
}

void endAllSubprocesses() {
    Ending& state = ending();
    state.asked.store(true);
    if (state.descriptor >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(state.descriptor, &one, sizeof one);
    }
}

SubprocessResult runSubprocess(const SubprocessRequest& request) {
    SubprocessResult result;
    if (ending().asked.load()) {
        result.err = kEndedAtQuit;
        result.exit = -2;
        return result;
    }

    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        result.err = systemErrorText(errno);
        return result;
    }
    Fd outRead(outPipe[0]), outWrite(outPipe[1]);
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        result.err = systemErrorText(errno);
        return result;
    }
    Fd errRead(errPipe[0]), errWrite(errPipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (request.nullStandardInput) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, outWrite.value, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, request.mergeStandardError ? outWrite.value : errWrite.value,
                                     STDERR_FILENO);
    // Only the three standard streams reach the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (request.workingDirectory) {
        posix_spawn_file_actions_addchdir_np(&actions, request.workingDirectory->c_str());
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2}) {
        sigaddset(&defaults, signal);
    }
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              (request.ownSession ? POSIX_SPAWN_SETSID : 0));

    std::vector<std::string> argv{request.executable};
    argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
    auto argvPointers = cStrings(argv);
    std::vector<char*> envPointers;
    if (request.environment) envPointers = cStrings(*request.environment);

    pid_t pid = 0;
    int spawnError = ::posix_spawn(&pid, request.executable.c_str(), &actions, &attributes, argvPointers.data(),
                                   request.environment ? envPointers.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawnError != 0) {
        result.err = systemErrorText(spawnError);
        result.exit = -1;
        return result;
    }

    // The child is ours until reaped, so its pid (and its pidfd, when the
    // descriptor table had room for one) names it for good.
    Child child(pid);
    if (request.onLaunched && pid > 0) request.onLaunched(pid);
    outWrite.reset();
    errWrite.reset();

    std::optional<Clock::time_point> deadline;
    if (request.timeoutSeconds) {
        auto span = std::chrono::duration<double>(*request.timeoutSeconds);
        deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(span);
        if (*request.timeoutSeconds <= 0) deadline = Clock::now() - std::chrono::nanoseconds(1);
    }

    std::string outBytes;
    std::string errBytes;
    bool timedOut = drainPipes(outRead.value, errRead.value, deadline, outBytes, errBytes);
    result.out = isWellFormedUtf8(outBytes) ? std::move(outBytes) : sanitizeUtf8(outBytes);
    result.err = isWellFormedUtf8(errBytes) ? std::move(errBytes) : sanitizeUtf8(errBytes);
    result.timedOut = timedOut;

    auto finish = [&](int exit) {
        if (request.onFinished && pid > 0) request.onFinished(pid);
        result.exit = exit;
        return result;
    };

    const bool quitting = ending().asked.load();
    if (quitting) result.timedOut = false;
    if (!timedOut && child.waitForExit(quitting ? 0 : kWaitAfterOutputMs)) return finish(child.reap(&result.signal));

    // The leader is unreaped, so its pid still names its group.
    auto end = [&](int number) {
        if (request.ownSession) ::kill(-pid, number);
        child.signal(number);
    };
    end(SIGTERM);
    if (child.waitForExit(kWaitAfterTermMs)) {
        if (request.ownSession) ::kill(-pid, SIGKILL);
        child.reap();
        if (quitting && result.err.empty()) result.err = kEndedAtQuit;
        return finish(-2);
    }
    end(SIGKILL);
    bool ended = child.waitForExit(kWaitAfterKillMs);
    if (result.err.empty()) {
        if (ending().asked.load()) {
            result.err = kEndedAtQuit;
        } else if (request.timeoutSeconds) {
            long long whole = static_cast<long long>(std::max(0.0, *request.timeoutSeconds));
            result.err = "timed out after " + std::to_string(whole) + "s";
        } else {
            result.err = "child outlived its pipes";
        }
    }
    if (ended) {
        child.reap();
    } else {
        // It will die of SIGKILL; reap it then so it does not linger as a zombie.
        std::thread([child = std::move(child)] { child.reap(); }).detach();
    }
    return finish(-2);
}

}  // namespace vantry
