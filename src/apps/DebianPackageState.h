#pragma once

#include "base/Outcome.h"
#include "platform/CommandRunner.h"
#include "platform/ToolEnding.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What dpkg says of one package, asked of dpkg-query rather than read from
// /var/lib/dpkg/status: dpkg-query is dpkg's own interface, and it folds in
// the journal an interrupted dpkg run leaves in updates/, which the status
// file alone does not show.
enum class DebianPackageState {
    // Installed and configured, or waiting on triggers: its files are on disk.
    installed,
    // dpkg did not finish with it: half-installed, unpacked or half
    // configured. An install or a removal was cut short, so its files may be
    // on disk, some of them, or none.
    unfinished,
    // Removed with its configuration files kept by the package system ("rc").
    configFiles,
    // dpkg knows nothing of it, or only that it was purged.
    notInstalled,
};

struct DebianPackageReading {
    DebianPackageState state = DebianPackageState::notInstalled;
    // dpkg's own status letter ('i', 'H', 'c', …; 'n' when it knows nothing
    // of the package), for saying what it reports.
    char status = 'n';
    // The configuration files dpkg keeps through a removal (never a purge),
    // as dpkg lists them, present on disk or not.
    std::vector<std::string> conffiles;
    // Its selection is "hold" (`apt-mark hold`, dpkg's desired letter 'h'):
    // apt-get changes it only when told to change held packages.
    bool held = false;

    friend bool operator==(const DebianPackageReading&, const DebianPackageReading&) = default;
};

// The status letter of ${db:Status-Abbrev} (its second letter) as a state;
// nothing for a letter dpkg does not write.
std::optional<DebianPackageState> debianStateOfLetter(char status);

// What dpkg reports of a package in its status letter, as words after
// "dpkg now lists it as" ("half-installed").
std::string debianStatusWords(char status);

// Whether dpkg-query, asked about one package, knows nothing of it: its own
// exit status 1 with nothing printed. What it says to standard error is in
// the user's language, so it is never read for this.
bool dpkgQueryFoundNothing(const ShellResult& result);

// The step of reading a package's state, for the words of a wait or an ending.
ToolStep debianPackageReadStep(const std::string& name);

// Reads one package with `dpkgQuery` (a path). Unavailable when dpkg-query
// is not there; stopped or timed out as its run ended so; could not read
// when it fails, or answers what cannot be read.
std::expected<DebianPackageReading, Outcome> readDebianPackage(CommandRunner& runner, const std::string& dpkgQuery,
                                                               const std::string& package);

// The files dpkg lists for the package (`dpkg-query -L`): absolute system
// paths, the package's folders among them; diversion notes left out.
std::expected<std::vector<std::string>, Outcome> debianPackageFiles(CommandRunner& runner,
                                                                    const std::string& dpkgQuery,
                                                                    const std::string& package);

// The answer of `dpkg-query -W -f '${db:Status-Abbrev}\n${Conffiles}\n'`;
// nothing when its first line is no state.
std::optional<DebianPackageReading> parseDebianPackageReading(std::string_view output);

// What apt said of why it stopped, in its own words: the last "E: " line of
// its output (the error marks dropped), else nothing.
std::optional<std::string> aptReason(std::string_view printed);

// `sentence` followed by apt's own reason where the outcome of a step of
// `tool` (apt-get or apt) carries one (" apt said: “…”"), else `sentence`.
std::string withAptReason(std::string sentence, const Outcome& outcome, std::string_view tool);

// The sentence for a package apt-get keeps because it is held: "<name> is
// held (apt-mark hold), so apt-get keeps it as it is; `sudo apt-mark unhold
// <package>` releases the hold." with what was to happen to it.
std::string heldPackageSentence(const std::string& appName, const std::string& package, std::string_view act);

}  // namespace vantry
