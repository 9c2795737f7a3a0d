#pragma once

#include <sys/types.h>

#include <cstddef>
#include <chrono>
#include <cstdint>
#include <functional>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Signals by symbolic name only; the numbers are the platform's business.
enum class ProcessSignal { hangup, interrupt, quit, kill, terminate, stop, resume, user1, user2 };

int signalNumber(ProcessSignal signal);
std::string_view signalName(ProcessSignal signal);  // "SIGTERM", "SIGSTOP"...

// A process as a caller saw it in a snapshot: its pid and the start time read
// at the same moment (clock ticks since boot, /proc/<pid>/stat field 22).
// The pair names one process for its whole life; a reused pid gets a new
// start time. A start time of 0 means it was not known: such a token names
// no process, and nothing acting on it completes it by reading the pid again.
struct ProcessToken {
    pid_t pid = 0;
    std::uint64_t startTime = 0;

    bool identified() const { return startTime != 0; }
    friend bool operator==(const ProcessToken&, const ProcessToken&) = default;
    friend auto operator<=>(const ProcessToken&, const ProcessToken&) = default;
};

struct ProcessTokenHash {
    std::size_t operator()(const ProcessToken& token) const noexcept {
        return std::hash<std::uint64_t>{}(token.startTime * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(token.pid));
    }
};

// The start time of a live process, or nothing when it cannot be read.
std::optional<std::uint64_t> readProcessStartTime(pid_t pid, std::string_view procRoot = "/proc");

// The start time of a live process and whether it is a thread of the kernel
// itself (stat flags carry PF_KTHREAD: no descriptors, no program of its
// own), or nothing when it cannot be read.
struct ProcessStart {
    std::uint64_t startTime = 0;
    bool kernelThread = false;
};
std::optional<ProcessStart> readProcessStart(pid_t pid, std::string_view procRoot = "/proc");

// The process group a process belongs to (stat field 5), or nothing.
std::optional<pid_t> readProcessGroup(pid_t pid, std::string_view procRoot = "/proc");

// The token of a live process now (pid + its current start time).
std::optional<ProcessToken> currentProcessToken(pid_t pid, std::string_view procRoot = "/proc");

enum class SignalRefusal {
    invalidPid,        // pid <= 1
    unidentified,      // no start time to prove which process it is
    ownProcess,        // this app itself
    otherUser,         // belongs to another user
    gone,              // no such process any more
    identityChanged,   // the pid now names another process
    notPermitted,      // the system refused (EPERM)
    failed,            // anything else
};

std::string_view userMessage(SignalRefusal refusal);

// Sends a signal to exactly the process the token names: the pid is pinned
// with a pidfd, its start time is compared with the token's, and the signal
// goes through the pidfd, so a reused pid is never signalled. A token
// without a start time is refused.
std::expected<void, SignalRefusal> sendSignal(const ProcessToken& token, ProcessSignal signal);

// Signals the process group the token's process leads, only while that
// leader still has the recorded start time.
std::expected<void, SignalRefusal> sendSignalToGroup(const ProcessToken& leader, ProcessSignal signal);

// True while the process the token names is alive (a zombie counts as ended).
// A token without a start time names no process: false.
bool isProcessAlive(const ProcessToken& token);

// Waits until the process ends (through a pidfd, so a pid reused meanwhile
// does not count), at most `limit`; true when it ended or was never there.
// Pid 1 and this process's own pid are never waited for (true at once).
bool waitForProcessExit(pid_t pid, std::chrono::milliseconds limit);

// A descriptor that becomes readable when the process the token names ends
// (a pidfd, opened before the start time is compared, so a reused pid is
// never watched); the caller closes it. Nothing when the process is gone,
// is another one now, or cannot be pinned.
std::optional<int> openExitDescriptor(const ProcessToken& token);

// True while the process the token names is stopped by a signal (state T);
// a process held by a tracer does not count.
bool isProcessStopped(const ProcessToken& token);

}  // namespace vantry
