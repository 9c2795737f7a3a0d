#pragma once

#include "base/Outcome.h"
#include "platform/CommandRunner.h"
#include "support/GenProperty.h"

#include <rapidcheck.h>

#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Every way a run of a tool can end, as a value: an exit status, a signal
// (marked by the runner, or passed on by a shell as 128 + n), a package lock
// held by another process or one that cannot be opened, a tool's own words
// for how it ended, a time-out, the tool not there. A test makes the fake
// runner answer it, or writes a stand-in script that ends that way for real,
// at each step of a chain of commands. What an ending must come to is told
// from the ending alone (expectedEnding), never by the code under test.
namespace vantry::test {

class FakeCommandRunner;

// Whose words a run may print besides plain lines: every tool's, a package
// tool's (apt-get, dpkg, dpkg-query), systemctl's; pkexec's own answers come
// only with a run behind the administrator prompt.
enum class ToolVoice { anyTool, packages, units };

// What a tool's own words say came of its run, as one who knows the tool
// reads them.
// managerAbsent: no service manager answered on its bus (the session's
// for a user's switch, the system's behind the prompt).
enum class Meaning { done, failed, notPermitted, noWayToAsk, dismissed, unitMissing, programMissing, managerAbsent };

// A tool's own answer, word for word as it prints it on its error stream,
// with the status it exits with.
struct ToolAnswer {
    std::string_view name;  // "systemctl: no session bus"
    ToolVoice voice = ToolVoice::anyTool;
    bool byPrompt = false;  // pkexec's own, printed before anything ran behind it
    int status = 0;
    Meaning meaning = Meaning::done;
    std::string_view text;
};
// Every answer the generator knows.
const std::vector<ToolAnswer>& toolAnswers();

struct ToolEnding {
    enum class Kind { exited, signalled, passedOn, lockHeld, lockUnopened, answered, timedOut, missing };
    // The lock another process holds, or that cannot be opened, as the tool that meets it reports it.
    enum class Lock { aptFrontend, aptLists, aptArchives, dpkgFrontend, dpkgDatabase };
    // Why a lock file could not be opened: EACCES, ENOENT, EROFS.
    enum class LockError { denied, absent, readOnly };

    Kind kind = Kind::exited;
    int status = 0;            // exited: 0..128 and 193..255 (129..192 is a signal passed on)
    int signal = 0;            // signalled, passedOn: any signal whose default action ends a process
    Lock lock = Lock::aptFrontend;
    LockError lockError = LockError::denied;  // lockUnopened
    int lockHolder = 4242;     // lockHeld: the pid the message names
    int answer = 0;            // answered: its index in toolAnswers()
    double timeoutSeconds = 30;  // timedOut: the time-out the caller set (for the caller's run)
    std::string out;           // printed before the end
    std::string err;           // printed before the end (a lock's or an answer's words follow it)

    bool succeeded() const { return asShellResult().succeeded(); }
    // A lock's message as apt-get or dpkg prints it on stderr (held, or not
    // opened for lockError), and the status it exits with (100, or 2 for dpkg).
    std::string lockMessage() const;
    int lockStatus() const;
    const ToolAnswer& answered() const { return toolAnswers().at(static_cast<std::size_t>(answer)); }
    // What runCommand answers for such a run: the status; the signal's
    // number, with the signal marked; 128 + the signal for one passed on;
    // -1 and "No such file or directory" when missing; -2 at a time-out,
    // marked timed out, with what was printed before it; a lock's or an
    // answer's status with its words on stderr.
    ShellResult asShellResult() const;
    // A /bin/sh script that ends this way when run for real: prints, then
    // exits, signals itself, or sleeps an hour (for the runner's time-out).
    std::string standInScript() const;

    // "signalled by SIGTERM, out \"...\"", as a failure shows it.
    std::string described() const;
    friend std::ostream& operator<<(std::ostream& out, const ToolEnding& ending) { return out << ending.described(); }
};
std::string_view kindName(ToolEnding::Kind kind);

// Every signal whose default action ends a process (HUP INT QUIT ILL TRAP
// ABRT BUS FPE KILL USR1 SEGV USR2 PIPE ALRM TERM STKFLT XCPU XFSZ VTALRM
// PROF IO PWR SYS), and its name ("SIGSEGV").
const std::vector<int>& fatalSignals();
std::string signalName(int number);
// The signals a person, the session or the system sends to end a run (HUP,
// INT, QUIT, KILL, TERM); a shell passing one on says the run was stopped.
// Any other signal passed on is a crash or a fault, an exit like any other.
bool endsARunOnPurpose(int signal);

// Any exit status a program gives of its own: 0..128 and 193..255; 0, 1, 2,
// 100, 126, 127, 128, 255 more often than the rest.
rc::Gen<int> genExitStatus();
// Any signal of fatalSignals(), the common ones more often.
rc::Gen<int> genEndingSignal();

// Which endings to draw: the tool's voice, whether the run is behind the
// administrator prompt, and the kinds (none: every kind the voice has; the
// locks are a package tool's).
struct EndingSetting {
    ToolVoice voice = ToolVoice::packages;
    bool behindPrompt = false;
    std::vector<ToolEnding::Kind> kinds;
};
rc::Gen<ToolEnding> genToolEnding(EndingSetting setting);
// Any ending of a package tool not behind the prompt: success most often,
// then failures, signals, locks, answers, time-outs and a missing tool.
rc::Gen<ToolEnding> genToolEnding();
// Endings of the given kinds only, in any tool's voice (an exit among them may be 0 or not).
rc::Gen<ToolEnding> genToolEnding(std::vector<ToolEnding::Kind> kinds);
// One ending per step of a chain of `least`..`most` commands.
rc::Gen<std::vector<ToolEnding>> genChainEndings(int least, int most);
// The same for chains of two or three commands.
rc::Gen<std::vector<ToolEnding>> genChainEndings();

// What an ending must come to at a step, told from the ending alone:
// `reads` for a step that only reads (a failure is "could not read"),
// `behindPrompt` for a run behind the administrator prompt, where a run that
// printed nothing but blank space on its output never got past the prompt.
struct ExpectedEnding {
    // For unavailable: what is missing.
    enum class Absent { nothing, prompt, tool, unit, manager };
    OutcomeKind kind = OutcomeKind::done;
    std::optional<Refusal> refusal;
    bool atPrompt = false;
    Absent absent = Absent::nothing;
};
ExpectedEnding expectedEnding(const ToolEnding& ending, bool reads, bool behindPrompt);
std::string described(const ExpectedEnding& expected);

// What dpkg-query says of a package after a run (`dpkg-query -W -f
// '${db:Status-Abbrev}\n${Conffiles}\n'`), and what that leaves on the disk.
struct PackageReadBack {
    enum class Left { nothing, settings, files };
    std::string name;    // "half-installed"
    ShellResult answer;  // dpkg-query's answer
    Left left = Left::nothing;
};
// Gone (unknown to dpkg, purged, never there), its settings kept, or files
// on the disk: installed, half-installed, half-configured, unpacked,
// awaiting or pending triggers, with reinstallation required.
rc::Gen<PackageReadBack> genPackageReadBack();
const std::vector<PackageReadBack>& packageReadBacks();

// Makes the fake runner answer the command (exact arguments) with the ending.
void answerWith(FakeCommandRunner& runner, const std::string& executable, const std::vector<std::string>& arguments,
                const ToolEnding& ending);
// Makes the fake runner answer each command of a chain (program, then
// arguments) with the ending of its step; the two lists are as long.
void answerChain(FakeCommandRunner& runner, const std::vector<std::vector<std::string>>& commands,
                 const std::vector<ToolEnding>& endings);
// A runner that answers each run from a function of the program and its
// arguments, one run at a time: for a case whose answers follow what ran
// before (a state read again after the act).
class AnsweringRunner final : public CommandRunner {
public:
    using Answer = std::function<ShellResult(const std::string&, const std::vector<std::string>&)>;
    explicit AnsweringRunner(Answer answer) : answer_(std::move(answer)) {}
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::lock_guard lock(mutex_);
        return answer_(executable, arguments);
    }

private:
    std::mutex mutex_;
    Answer answer_;
};

// Writes the ending's stand-in as `folder`/`name` (mode 0755) and returns its
// path; for a missing tool it makes sure nothing is there.
std::string writeStandIn(const std::string& folder, const std::string& name, const ToolEnding& ending);

}  // namespace vantry::test
