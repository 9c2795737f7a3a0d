/*
 * Signals processes and reads their state under an identity made of pid plus start time, because
 * the kernel may give a dead process's pid to a new one. A caller takes a token from
 * currentProcessToken and later hands it to the signalling and query functions, which compare its
 * start time with a fresh read of /proc. The signalling path opens a pidfd first, screens the
 * token second and signals last, so the check and the signal concern the same process. Refusals
 * come back as a SignalRefusal, which userMessage turns into text for the user.
 */
#include "platform/ProcessControl.h"

#include "platform/AtomicFile.h"
#include "platform/linux/ProcFiles.h"

// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace vantry {

namespace {

// The few stat fields the functions below need; startTime is in clock ticks since boot and serves
// as the second half of a process's identity.
struct StatFields {
    char state = '?';
    pid_t processGroup = 0;
    unsigned long flags = 0;
    std::uint64_t startTime = 0;
};

// /proc/<pid>/stat: "pid (comm) state ppid pgrp ... starttime(22)"; comm may
// hold spaces and parentheses, so fields are counted from the last ')'.
std::optional<StatFields> readStat(pid_t pid, std::string_view procRoot) {
    auto text = readWholeFile(std::string(procRoot) + "/" + std::to_string(pid) + "/stat");
    if (!text) return std::nullopt;
    // With "42 (a) b) S 1 42 ..." the last ')' is the one before " S"; stopping at the first would
    // take "b)" for the state and shift the later fields by one.
    auto close = text->rfind(')');
    if (close == std::string::npos || close + 2 >= text->size()) return std::nullopt;
    StatFields fields;
    // Skips the ')' and the space after it, so the cursor stands on the state letter. The size
    // check above keeps this inside the text.
    const char* cursor = text->c_str() + close + 2;
    // Field 3 is the state; field 22 the start time.
    int field = 3;
    while (*cursor && field <= 22) {
        const char* end = cursor;
        while (*end && *end != ' ') ++end;
        std::string value(cursor, end);
        if (field == 3) fields.state = value.empty() ? '?' : value[0];
        if (field == 5) fields.processGroup = static_cast<pid_t>(std::strtol(value.c_str(), nullptr, 10));
        if (field == 9) fields.flags = std::strtoul(value.c_str(), nullptr, 10);
        if (field == 22) {
            fields.startTime = std::strtoull(value.c_str(), nullptr, 10);
            return fields;
        }
        // Steps over one space, or stays on the terminating NUL so that the loop ends instead of
        // running past the text.
        cursor = *end ? end + 1 : end;
        ++field;
    }
    // Text that ends before field 22 gives nothing at all, since a record without its start time
    // could not be matched to a token.
    return std::nullopt;
}

std::optional<uid_t> readRealUid(pid_t pid) {
    auto text = readWholeFile("/proc/" + std::to_string(pid) + "/status");
    if (!text) return std::nullopt;
    // The leading newline ties the match to the start of a line. The Uid line lists real,
    // effective, saved and filesystem ids; strtoul skips the tab and stops after the first, the
    // real one.
    auto at = text->find("\nUid:");
    if (at == std::string::npos) return std::nullopt;
    return static_cast<uid_t>(std::strtoul(text->c_str() + at + 5, nullptr, 10));
}

// Owns one pidfd and closes it on destruction. Copying is deleted because two owners would close
// the same number twice, perhaps after it had been reused.
class PidFd {
public:
    // errno is kept at once, before a later call can overwrite it, so screen can still tell a
    // vanished process from a forbidden one.
    explicit PidFd(pid_t pid) : fd_(::pidfd_open(pid, 0)), error_(fd_ < 0 ? errno : 0) {}
    ~PidFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    PidFd(const PidFd&) = delete;
    PidFd& operator=(const PidFd&) = delete;
    int fd() const { return fd_; }
    int error() const { return error_; }

private:
    // Must stay declared before error_: members are initialised in declaration order, and error_
    // is computed from fd_.
    int fd_;
    int error_;
};

SignalRefusal refusalFor(int error) {
    if (error == ESRCH) return SignalRefusal::gone;
    if (error == EPERM) return SignalRefusal::notPermitted;
    return SignalRefusal::failed;
}

// Pins the process and proves the token still names it.
std::expected<void, SignalRefusal> screen(const ProcessToken& token, const PidFd& pidfd) {
    // The token's own checks come before the descriptor's error, so a bad token is reported as
    // such even when the open failed too.
    if (token.pid <= 1) return std::unexpected(SignalRefusal::invalidPid);
    if (token.pid == ::getpid()) return std::unexpected(SignalRefusal::ownProcess);
    if (!token.identified()) return std::unexpected(SignalRefusal::unidentified);
    if (pidfd.fd() < 0) return std::unexpected(refusalFor(pidfd.error()));
    auto stat = readStat(token.pid, "/proc");
    if (!stat) return std::unexpected(SignalRefusal::gone);
    // Read after the pidfd was opened, so a match ties the descriptor to the token's process. If
    // that process ends later, signalling through the descriptor fails with ESRCH rather than
    // reaching a successor.
    if (stat->startTime != token.startTime) return std::unexpected(SignalRefusal::identityChanged);
    // Another user's process is refused even when the app runs as root.
    auto owner = readRealUid(token.pid);
    if (!owner) return std::unexpected(SignalRefusal::gone);
    if (*owner != ::getuid()) return std::unexpected(SignalRefusal::otherUser);
    return {};
}

}  // namespace

int signalNumber(ProcessSignal signal) {
    switch (signal) {
        case ProcessSignal::hangup: return SIGHUP;
        case ProcessSignal::interrupt: return SIGINT;
        case ProcessSignal::quit: return SIGQUIT;
        case ProcessSignal::kill: return SIGKILL;
        case ProcessSignal::terminate: return SIGTERM;
        case ProcessSignal::stop: return SIGSTOP;
        case ProcessSignal::resume: return SIGCONT;
        case ProcessSignal::user1: return SIGUSR1;
        case ProcessSignal::user2: return SIGUSR2;
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets the
    // compiler warn when a new signal is left out; signalName falls back to the same signal.
    return SIGTERM;
}

std::string_view signalName(ProcessSignal signal) {
    switch (signal) {
        case ProcessSignal::hangup: return "SIGHUP";
        case ProcessSignal::interrupt: return "SIGINT";
        case ProcessSignal::quit: return "SIGQUIT";
        case ProcessSignal::kill: return "SIGKILL";
        case ProcessSignal::terminate: return "SIGTERM";
        case ProcessSignal::stop: return "SIGSTOP";
        case ProcessSignal::resume: return "SIGCONT";
        case ProcessSignal::user1: return "SIGUSR1";
        case ProcessSignal::user2: return "SIGUSR2";
    }
    return "SIGTERM";
}

std::string_view userMessage(SignalRefusal refusal) {
    switch (refusal) {
        case SignalRefusal::invalidPid: return "That process belongs to the system and cannot be signalled.";
        case SignalRefusal::ownProcess: return "Vantry does not signal itself.";
        case SignalRefusal::unidentified: return "Vantry could not tell which process that was, so it left it alone.";
        case SignalRefusal::otherUser: return "That process belongs to another user.";
        case SignalRefusal::gone: return "That process has already ended.";
        case SignalRefusal::identityChanged: return "That process ended and its number now belongs to another one.";
        case SignalRefusal::notPermitted: return "The system did not allow signalling that process.";
        case SignalRefusal::failed: return "The process could not be signalled.";
    }
    return "The process could not be signalled.";
}

std::optional<std::uint64_t> readProcessStartTime(pid_t pid, std::string_view procRoot) {
    if (pid <= 0) return std::nullopt;
    auto stat = readStat(pid, procRoot);
    if (!stat) return std::nullopt;
    return stat->startTime;
}

std::optional<ProcessStart> readProcessStart(pid_t pid, std::string_view procRoot) {
    if (pid <= 0) return std::nullopt;
    auto stat = readStat(pid, procRoot);
    if (!stat) return std::nullopt;
    // The kernel marks its own threads with a bit in stat's flags field, so one read yields both
    // the start time and the kind of process.
    return ProcessStart{stat->startTime, (stat->flags & procfiles::kKernelThreadFlag) != 0};
}

std::optional<pid_t> readProcessGroup(pid_t pid, std::string_view procRoot) {
    if (pid <= 0) return std::nullopt;
    auto stat = readStat(pid, procRoot);
    if (!stat) return std::nullopt;
    return stat->processGroup;
}

std::optional<ProcessToken> currentProcessToken(pid_t pid, std::string_view procRoot) {
    auto start = readProcessStartTime(pid, procRoot);
    if (!start) return std::nullopt;
    return ProcessToken{pid, *start};
}

std::expected<void, SignalRefusal> sendSignal(const ProcessToken& token, ProcessSignal signal) {
    // Tested ahead of screen, which repeats it, so that no pidfd is opened for a pid that is
    // refused anyway.
    if (token.pid <= 1) return std::unexpected(SignalRefusal::invalidPid);
    PidFd pidfd(token.pid);
    if (auto screened = screen(token, pidfd); !screened) return screened;
    if (::pidfd_send_signal(pidfd.fd(), signalNumber(signal), nullptr, 0) != 0) {
        return std::unexpected(refusalFor(errno));
    }
    return {};
}

std::expected<void, SignalRefusal> sendSignalToGroup(const ProcessToken& leader, ProcessSignal signal) {
    if (leader.pid <= 1) return std::unexpected(SignalRefusal::invalidPid);
    PidFd pidfd(leader.pid);
    if (auto screened = screen(leader, pidfd); !screened) return screened;
    auto stat = readStat(leader.pid, "/proc");
    if (!stat) return std::unexpected(SignalRefusal::gone);
    // A group's id is its leader's pid. For pid 500 in group 480 the values differ and only 500
    // gets the signal, not the rest of group 480.
    if (stat->processGroup != leader.pid) {
        // Not a group leader: only the process itself is ours to signal.
        return sendSignal(leader, signal);
    }
    // A leader can be another process and still head the group this one runs in; killpg would then
    // deliver the signal here as well.
    if (stat->processGroup == ::getpgrp()) return std::unexpected(SignalRefusal::ownProcess);
    if (::killpg(stat->processGroup, signalNumber(signal)) != 0) return std::unexpected(refusalFor(errno));
    return {};
}

bool isProcessAlive(const ProcessToken& token) {
    if (token.pid <= 0 || !token.identified()) return false;
    auto stat = readStat(token.pid, "/proc");
    // A zombie keeps its stat entry and start time until its parent collects it, so the state must
    // be tested too: Z and X count as ended.
    return stat && stat->startTime == token.startTime && stat->state != 'Z' && stat->state != 'X';
}

// On success the caller owns the descriptor and must close it; it polls readable once the process
// ends. As in screen, the open precedes the start time check.
std::optional<int> openExitDescriptor(const ProcessToken& token) {
    if (token.pid <= 1 || !token.identified()) return std::nullopt;
    const int fd = ::pidfd_open(token.pid, 0);
    if (fd < 0) return std::nullopt;
    auto stat = readStat(token.pid, "/proc");
    if (!stat || stat->startTime != token.startTime) {
        ::close(fd);
        return std::nullopt;
    }
    return fd;
}

bool waitForProcessExit(pid_t pid, std::chrono::milliseconds limit) {
    if (pid <= 1 || pid == ::getpid()) return true;
    PidFd process(pid);
    // ESRCH means the process is already gone, which counts as exited; another failure to open
    // leaves its end unproven and gives false.
    if (process.fd() < 0) return process.error() == ESRCH;
    pollfd watch{process.fd(), POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Clamped at zero because a negative timeout makes poll wait without limit. After an
        // interruption only the remainder is waited: with a 500 ms limit and a signal at 200 ms,
        // the next poll gets about 300.
        const int ready = ::poll(&watch, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool isProcessStopped(const ProcessToken& token) {
    if (token.pid <= 0 || !token.identified()) return false;
    auto stat = readStat(token.pid, "/proc");
    // Capital T is a job control stop, as SIGSTOP causes; a process halted by a tracer shows a
    // lower-case t and does not count.
    return stat && stat->startTime == token.startTime && stat->state == 'T';
}

}  // namespace vantry
