#pragma once

#include "platform/CommandRunner.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What the package systems of this machine say is installed (decision 21):
// Debian packages (`dpkg-query -W`), flatpak applications of both
// installations (`flatpak list --app`) and snaps (`snap list`). A tool that
// is not installed means that package system is absent; a present tool that
// fails or times out leaves the registry incomplete.
struct PackageRegistry {
    // Debian packages whose files are there (any state but not-installed and
    // config-files), and those removed with their configuration kept ("rc").
    std::vector<std::string> debianInstalled;
    std::vector<std::string> debianConfigOnly;
    std::vector<std::string> flatpaks;  // application ids
    std::vector<std::string> snaps;     // snap names
    std::vector<std::string> failedTools;
    // Whether flatpak and snap answered here: without them the lists are
    // empty because nothing could be asked, not because nothing is installed.
    bool flatpaksListed = false;
    bool snapsListed = false;

    // Every present tool answered.
    bool complete() const { return failedTools.empty(); }

    // The three tools: by name, looked for on the runner's search path; by
    // path, there when that file may be run (tests give paths of their own).
    struct Tools {
        std::string dpkgQuery = "dpkg-query";
        std::string flatpak = "flatpak";
        std::string snap = "snap";
    };

    static constexpr double kToolSeconds = 60;

    // Runs the present tools at the same time and reads what they print.
    static PackageRegistry read(CommandRunner& runner, const Tools& tools);
    static PackageRegistry read(CommandRunner& runner) { return read(runner, Tools{}); }

    // `dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n'` lines; a line that
    // is not a three-letter state and a name is skipped.
    struct DebianState {
        std::string package;
        char state = 'n';  // the second letter: n(ot) c(onfig-files) i(nstalled) ...

        friend bool operator==(const DebianState&, const DebianState&) = default;
    };
    static std::vector<DebianState> parseDebianStates(std::string_view output);
    // `flatpak list --app --columns=application`: one id a line.
    static std::vector<std::string> parseFlatpakList(std::string_view output);
    // `snap list`: the first column of every line after the header.
    static std::vector<std::string> parseSnapList(std::string_view output);

    static const std::vector<std::string>& debianArguments();
    static const std::vector<std::string>& flatpakArguments();
    static const std::vector<std::string>& snapArguments();
};

}  // namespace vantry
