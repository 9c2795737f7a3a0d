#pragma once

#include "platform/CommandRunner.h"

#include <rapidcheck.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Every way a run of a tool can end, as a value: an exit status, a signal, a
// package lock held by another process, a time-out, the tool not there. A
// test makes the fake runner answer it, or writes a stand-in script that
// ends that way for real, at each step of a chain of commands.
namespace vantry::test {

class FakeCommandRunner;

struct ToolEnding {
    enum class Kind { exited, signalled, lockHeld, timedOut, missing };
    // The lock another process holds, as the tool that meets it reports it.
    enum class Lock { aptFrontend, aptLists, aptArchives, dpkgFrontend, dpkgDatabase };

    Kind kind = Kind::exited;
    int status = 0;            // exited: 0..255
    int signal = 0;            // signalled: SIGTERM, SIGKILL or SIGINT
    Lock lock = Lock::aptFrontend;
    int lockHolder = 4242;     // lockHeld: the pid the message names
    double timeoutSeconds = 30;  // timedOut: the time-out the caller set (for the caller's run)
    std::string out;           // printed before the end
    std::string err;           // printed before the end (the lock message follows it)

    bool succeeded() const { return kind == Kind::exited && status == 0; }
    // The lock's message as apt-get or dpkg prints it on stderr, and the status it exits with (100, or 2 for dpkg).
    std::string lockMessage() const;
    int lockStatus() const;
    // What runCommand answers for such a run: the status; the signal's
    // number, with the signal marked; -1 and "No such file or directory"
    // when missing; -2 at a time-out, marked timed out, with what was
    // printed before it; the lock's status with its message on stderr.
    ShellResult asShellResult() const;
    // A /bin/sh script that ends this way when run for real: prints, then
    // exits, signals itself, or sleeps an hour (for the runner's time-out).
    std::string standInScript() const;

    // "signalled by SIGTERM, out \"...\"", as a failure shows it.
    std::string described() const;
    friend std::ostream& operator<<(std::ostream& out, const ToolEnding& ending) { return out << ending.described(); }
};
std::string_view kindName(ToolEnding::Kind kind);

// Any exit status 0..255; 0, 1, 2, 100, 126, 127, 255 and 128+n more often than the rest.
rc::Gen<int> genExitStatus();
// SIGTERM, SIGKILL or SIGINT.
rc::Gen<int> genEndingSignal();
// Any ending: success most often, then failures, signals, locks, time-outs and a missing tool.
rc::Gen<ToolEnding> genToolEnding();
// Endings of the given kinds only (an exit among them may be 0 or not).
rc::Gen<ToolEnding> genToolEnding(std::vector<ToolEnding::Kind> kinds);
// One ending per step of a chain of `least`..`most` commands.
rc::Gen<std::vector<ToolEnding>> genChainEndings(int least, int most);
// The same for chains of two or three commands.
rc::Gen<std::vector<ToolEnding>> genChainEndings();

// Makes the fake runner answer the command (exact arguments) with the ending.
void answerWith(FakeCommandRunner& runner, const std::string& executable, const std::vector<std::string>& arguments,
                const ToolEnding& ending);
// Makes the fake runner answer each command of a chain (program, then
// arguments) with the ending of its step; the two lists are as long.
void answerChain(FakeCommandRunner& runner, const std::vector<std::vector<std::string>>& commands,
                 const std::vector<ToolEnding>& endings);
// Writes the ending's stand-in as `folder`/`name` (mode 0755) and returns its
// path; for a missing tool it makes sure nothing is there.
std::string writeStandIn(const std::string& folder, const std::string& name, const ToolEnding& ending);

}  // namespace vantry::test
