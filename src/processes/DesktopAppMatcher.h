#pragma once

#include "platform/DesktopApplications.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Which desktop application a process runs as: the one rule behind the
// running apps and behind what each app uses.
//  1. The app scope its control group is ("app-[<launcher>-]<desktop id>-<n>
//     .scope", "snap.<snap>.<app>-<n>.scope"): that installed entry, whatever
//     program it started; so an app run through a wrapper (flatpak, snap, a
//     script) counts by its scope.
//  2. Else the shown entry whose Exec= starts the process's executable: the
//     first word of Exec=, or the first after an `env` prefix and its
//     settings, found on the search path with links resolved. Where several
//     entries start one program, one that passes it nothing but field codes
//     wins over those that pass arguments of their own (a web app of a
//     browser, a game of a store), else the first in precedence order.
//     A launcher, shell or interpreter (flatpak, snap, env, sh, bash,
//     python3...) runs something other than itself, so an entry that starts
//     one never names a process by its executable.
class DesktopAppMatcher {
public:
    // `applications` must outlive the matcher.
    DesktopAppMatcher(const DesktopApplications& applications, const std::string& searchPath);

    // The entry a process with this control group and executable runs as.
    std::optional<DesktopEntry> entryFor(std::string_view controlGroup, const std::string& executablePath) const;

    // The program an Exec= value runs as the app's process: its first word,
    // or after an `env` prefix the first that is neither an option of env
    // nor a NAME=value setting; "" when there is none.
    static std::string launchedProgram(const std::string& exec);

    // Whether a program of this file name runs another program rather than
    // being the app (a launcher, shell or interpreter); a version suffix
    // such as "3.11" does not count.
    static bool runsAnotherProgram(std::string_view fileName);

private:
    const DesktopApplications* applications_;
    std::map<std::string, DesktopEntry> byExecutable_;
};

}  // namespace vantry
