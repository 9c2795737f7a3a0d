#pragma once

#include "base/Outcome.h"
#include "platform/CommandRunner.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// How a run of a tool ended, told as one outcome: every act that runs a tool
// (an uninstall, the administrator prompt, a unit switch, a quick tool, a
// tweak, a helper task) asks classifyEnding what came of each step, so the
// same ending is said the same way everywhere, a step is named only once it
// ran, and what the tool printed stays in the outcome's detail, never in its
// sentence.

// Whose words for "someone else holds it" and for "nothing to do" the
// ending is read for.
enum class ToolFamily {
    generic,
    packages,  // dpkg, dpkg-query, apt-get, apt
    flatpak,
    snap,
    sound,     // pactl: a sound server must answer
    settings,  // gsettings, dconf
    units,     // systemctl
};

// One step of an act, in the words the user reads.
struct ToolStep {
    std::string tool;   // the program as named to the user: "apt-get"
    std::string doing;  // what it does, after "to": "plan the removal of Fixture"
    ToolFamily family = ToolFamily::generic;
    // The step changes the system (removes, writes, switches), not only
    // reads or plans; a step that changes nothing ended with nothing changed.
    bool changes = false;
    // Runs behind the administrator prompt (pkexec <program> …).
    bool behindPrompt = false;
    // The limit handed to the runner, said when it runs out.
    std::optional<double> limitSeconds;
    // How a missing tool is named ("the package tool apt-get"); "" names
    // the tool itself.
    std::string missingPhrase;
};

// Whether a run behind the administrator prompt got past it to its program:
// the program wrote to its standard output (pkexec writes only to its error
// stream, and execs the program in its own place). An exit other than 126
// and 127 is the program's whatever it wrote: pkexec has no other of its own.
bool passedThePrompt(const ShellResult& result);

// Whether the run's error output says another run holds what the tool
// needs: dpkg's and apt's lock messages (apt's exit 100 with one, dpkg's
// exit 2 naming a lock), flatpak's lock, a snap change in progress.
bool saysBusy(ToolFamily family, const ShellResult& result);

// The exit that a shell gives for a child ended by a termination signal
// (128 + SIGHUP, SIGINT, SIGQUIT, SIGKILL or SIGTERM), as wrappers and
// stand-ins of the prompt pass it on; nothing for any other exit.
std::optional<int> signalOfShellExit(int exit);

// The one outcome of a step's ending. In this order:
//   not started (exit -1)            unavailable, naming the tool (or the prompt)
//   its limit ran out                 timed out: what was waited for, the limit
//   a signal, or ended at quit        stopped ("the administrator prompt was closed
//                                     before anything ran" when the prompt was)
//   the prompt's own answers          126 dismissed; 127 no way to ask / not
//                                     permitted / the program missing
//   a lock or change held             busy ("another install is running")
//   the family's "nothing to do"      nothing to do
//   a sound server or setting absent  unavailable
//   exit 0                            done (the caller reads the result back)
//   any other exit                    failed: the step that ran
// What the tool wrote goes to `detail`.
Outcome classifyEnding(const ToolStep& step, const ShellResult& result);

// The step's run through the runner (behind `prompt` when the step says
// so), with its limit, and what came of it.
struct StepRun {
    ShellResult result;
    Outcome outcome;
};
StepRun runStep(CommandRunner& runner, const ToolStep& step, const std::string& program,
                const std::vector<std::string>& arguments, const std::string& prompt = "pkexec");

// What a tool wrote (its error stream, else its output), trimmed and cut at
// a few thousand characters: an outcome's detail, for the log and "Details"
// only.
std::string printedText(const ShellResult& result);
// Its last non-empty line, trimmed.
std::string lastToolLine(const ShellResult& result);

// What the user reads while a step is still running past a few seconds:
// "Waiting for apt-get to plan the removal of Fixture…"; behind the prompt
// "Waiting for the administrator prompt, then for apt-get to remove Fixture…".
std::string waitingSentence(const ToolStep& step);
// After this long a step says it is waiting.
inline constexpr double kWaitSaidAfterSeconds = 3.0;

}  // namespace vantry
