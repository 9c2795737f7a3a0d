#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// How one child process is started. The executable is a file path used as
// given (no search path lookup); arguments are handed over unchanged, never
// through a shell.
struct SubprocessRequest {
    std::string executable;
    std::vector<std::string> arguments;
    // The child's whole environment as "NAME=value"; nothing means ours.
    std::optional<std::vector<std::string>> environment;
    std::optional<std::string> workingDirectory;
    // Seconds; nothing means no limit. Zero or less times out at once.
    std::optional<double> timeoutSeconds;
    // When false the child reads our standard input; when true, /dev/null.
    bool nullStandardInput = false;
    // When true standard error goes into the same pipe as standard output, so
    // `out` holds both in the order the child wrote them and `err` stays empty.
    bool mergeStandardError = false;
    // When true the child leads a session of its own (no controlling
    // terminal), and ending it at a time-out ends its whole process group,
    // so what it started in the background cannot keep our pipes open.
    bool ownSession = false;
    // Called right after the launch with the child's pid and right before
    // the call returns (the own-process set of the command runner).
    std::function<void(pid_t)> onLaunched;
    std::function<void(pid_t)> onFinished;
};

// What came of it. `exit` is the exit code, or the number of the signal that
// ended the child when we did not send it; -1 when the launch failed; -2 when
// the child had to be ended by us (time-out, or it outlived its output by 5 s).
struct SubprocessResult {
    std::string out;  // UTF-8, ill-formed sequences replaced by U+FFFD
    std::string err;
    int exit = -1;
    // The signal that ended the child when we did not send it; 0 otherwise.
    int signal = 0;
    bool timedOut = false;
};

// Runs the child to its end (or ours), reading both output streams through
// one poll on the calling thread. Every wait uses the monotonic clock; every
// signal goes through a pidfd held until the child is reaped, so a recycled
// pid is never touched. Blocks the calling thread; never throws.
SubprocessResult runSubprocess(const SubprocessRequest& request);

// At quit: every child in flight is ended as at a time-out (its group too
// when it leads a session), its run answering -2, and no child starts from
// then on (-2 at once), so no thread is left waiting on a tool while the
// process tears down. For good: there is no undoing it.
void endAllSubprocesses();

// Replaces every ill-formed UTF-8 sequence with U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);

}  // namespace vantry
