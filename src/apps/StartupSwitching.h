#pragma once

#include "platform/CommandRunner.h"
#include "platform/StartupItem.h"
#include "platform/ToolEnding.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace vantry {

// Switching a launch agent or daemon, or a systemd unit that stands for one,
// on or off. Every command is a program with its arguments; the label and
// path travel as arguments only.
namespace StartupSwitching {

// How a switch is carried out.
enum class Route {
    userShell,    // as the user: launchctl in the gui domain, or systemctl --user
    helper,       // the privileged helper's launchd toggle
    adminPrompt,  // as root behind the administrator prompt (pkexec)
};

inline constexpr const char* kLaunchctl = "/bin/launchctl";

// The label screen: non-empty ASCII letters, digits, ".", "_" and "-" (the
// helper's own rule). A unit is also refused when the system ships it
// (under /usr/lib or /lib), and every item of the app's own helper
// ("com.vantry.bellows" and "com.vantry.bellows.*") is refused.
bool accepts(const StartupItem& item);

// Agents and the user's units as the user; units of the system always
// behind the prompt; launchd daemons through the helper while it answers,
// else behind the prompt.
Route route(const StartupItem& item, bool helperReachable);

// "enable" or "disable".
const char* verb(bool enable);

// The commands of a shell route, in order; the result of a switch is the
// exit status of the last. launchd: the job enabled or disabled in its
// domain ("gui/<uid>", or "system" behind the prompt), then bootstrapped
// from its plist or booted out; systemd: one `systemctl [--user]
// enable|disable --now -- <unit>`. `systemctl` and `pkexec` are the tools'
// paths as found ("" when missing).
std::vector<std::vector<std::string>> commands(const StartupItem& item, bool enable, Route route, uid_t uid,
                                               const std::string& systemctl, const std::string& pkexec);

// Runs the commands of a shell route one after the other, each with the
// 120 s limit (none behind the prompt: awaited to its end); the second runs
// whatever the first gave. A tool that cannot
// be found fails the run. Behind the prompt, pkexec and systemctl come from
// the system's own folders only.
ShellResult run(CommandRunner& runner, const StartupItem& item, bool enable, Route route, uid_t uid);

// The step of a switch in the words the user reads ("systemctl", "turn on
// backup.service"), behind the prompt on that route.
ToolStep switchStep(const StartupItem& item, bool enable, Route route);
// How the switch's run ended, as the classifier tells it.
Outcome ending(const StartupItem& item, bool enable, Route route, const ShellResult& result);
// The words of switching an item ("turn on" / "turned on").
OutcomeAct switchAct(bool enable);

}  // namespace StartupSwitching

}  // namespace vantry
