#pragma once

#include "platform/CommandRunner.h"
#include "platform/StartupItem.h"
#include "platform/ToolEnding.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Switching a systemd unit that stands for a launch agent or daemon on or
// off. Every command is a program with its arguments; the label travels as
// an argument only. A launchd property list is listed but never switched:
// no launchd runs here.
namespace StartupSwitching {

// How a switch is carried out.
enum class Route {
    userShell,    // as the user: systemctl --user
    adminPrompt,  // as root behind the administrator prompt (pkexec)
};

// The label screen: non-empty ASCII letters, digits, ".", "_" and "-" (the
// helper's own rule). A unit is also refused when the system ships it
// (under /usr/lib or /lib), and every item of the app's own helper
// ("com.vantry.bellows" and "com.vantry.bellows.*") is refused.
bool accepts(const StartupItem& item);

// Units of the system behind the prompt; everything else as the user.
Route route(const StartupItem& item);

// "enable" or "disable".
const char* verb(bool enable);

// The command of a shell route: one `systemctl [--user] enable|disable
// --now -- <unit>` for a unit, none for a launchd property list.
// `systemctl` and `pkexec` are the tools' paths as found ("" when missing).
std::vector<std::vector<std::string>> commands(const StartupItem& item, bool enable, Route route,
                                               const std::string& systemctl, const std::string& pkexec);

// Runs the command of a shell route with the 120 s limit (none behind the
// prompt: awaited to its end). A tool that cannot be found, or an item with
// no command, fails the run. Behind the prompt, pkexec and systemctl come
// from the system's own folders only.
ShellResult run(CommandRunner& runner, const StartupItem& item, bool enable, Route route);

// The step of a switch in the words the user reads ("systemctl", "turn on
// backup.service"), behind the prompt on that route.
ToolStep switchStep(const StartupItem& item, bool enable, Route route);
// How the switch's run ended, as the classifier tells it.
Outcome ending(const StartupItem& item, bool enable, Route route, const ShellResult& result);
// How the switch ended once the unit's state is read after it (`after`:
// whether it is on then; none when it was not found): the state asked for
// is done whatever the tool printed, and a state left as it was after an
// ending the tool called done or nothing to do is a failure of the step.
Outcome endingReadBack(const StartupItem& item, bool enable, Route route, const ShellResult& result,
                       std::optional<bool> after);
// The words of switching an item ("turn on" / "turned on").
OutcomeAct switchAct(bool enable);

// What is said of a unit whose state read after the switch (`item.state`)
// keeps it from the state asked for: masked, static, generated, indirect or
// linked, each in its own sentence with what releases it where something
// does; nothing for any other state, or when the state is the one asked.
std::optional<std::string> fixedStateSentence(const StartupItem& item, bool enable, Route route);

}  // namespace StartupSwitching

}  // namespace vantry
